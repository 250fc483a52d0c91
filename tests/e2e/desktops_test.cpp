// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program on the desktops teachers have: one table, a row per desktop
// (no window manager, four X11 window managers, two Wayland compositors with
// the program native on Wayland), every row holding the same checks: the
// backdrop covers the screen, the main window is centred in front of it and
// stays there after a click on the black, Start has the keyboard focus, and
// the close glyph and the desktop's close request end the program at once
// with status 0.  Each row runs on a private X server of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "Program.h"
#include "Session.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e;

class OnDesktop : public testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        if (programPath().empty())
            E2E_CANNOT_RUN("RODHEAT_EXE does not name the program");
        session = std::make_unique<Session>(GetParam());
        if (!session->failure().empty())
            E2E_CANNOT_RUN(nameOf(GetParam()) << ": " << session->failure());
    }

    std::unique_ptr<Program> start()
    {
        auto program = std::make_unique<Program>(session->screen(), session->programEnvironment(), 20s,
                                                 session->area());
        return program;
    }

    std::unique_ptr<Session> session;
};

TEST_P(OnDesktop, BackdropWindowFocusAndQuitting)
{
    Screen &screen = session->screen();
    const Rect area = session->area();
    auto program = start();
    ASSERT_EQ(program->failure(), "");
    const Rect window = program->window();

    // The backdrop covers the whole screen: its corners and edges are black.
    for (const auto &[x, y] : {std::pair{area.x, area.y}, {area.x + area.width - 1, area.y},
                               {area.x, area.y + area.height - 1}, {area.x + area.width - 1, area.y + area.height - 1},
                               {area.x + area.width / 2, area.y}, {area.x, area.y + area.height / 2}})
        EXPECT_EQ(screen.pixel(x, y), kBlack) << "backdrop: at " << x << "," << y;

    // The main window is centred.
    EXPECT_EQ(window, (Rect{area.x + (area.width - window.width) / 2, area.y + (area.height - window.height) / 2,
                            window.width, window.height}))
        << "centred";

    // A click on the black leaves it in front, where it was.
    screen.click(area.x + 5, area.y + area.height - 5);
    Screen::pause(500ms);
    EXPECT_TRUE(program->find(2s)) << "in front after a click on the black";
    EXPECT_EQ(program->window(), window) << "in place after a click on the black";

    // Its title, in every form the desktop reads.
    const std::string title = "Vedení tepla v tyči";
    if (!isWayland(GetParam())) {
        const auto windows = screen.clientWindowsOf(program->process().pid());
        EXPECT_FALSE(windows.empty());
        for (unsigned long window : windows)
            for (const char *property : {"_NET_WM_NAME", "WM_NAME"})
                EXPECT_EQ(screen.textProperty(window, property), title) << "title: " << property;
    } else if (GetParam() == Desktop::Sway) {
        const std::string tree = session->output("swaymsg -t get_tree");
        EXPECT_NE(tree.find("\"name\": \"" + title + "\""), std::string::npos) << "title: " << tree;
        EXPECT_EQ(tree.find("Form1"), std::string::npos) << "title: " << tree;
    }

    // Start has the keyboard focus: Space starts a run.
    ASSERT_EQ(session->run("xdotool key space"), 0);
    EXPECT_TRUE(program->waitForColour(kUpperBarStart, kRed, 3s)) << "focus: Space did not start a run";

    // The close glyph ends it at once with status 0.
    program->click(kClose);
    EXPECT_EQ(program->process().waitForExit(1s), std::optional<int>(0)) << "close glyph";
}

class CloseRequest : public OnDesktop {};

TEST_P(CloseRequest, TheDesktopsCloseRequestEndsTheProgramAtOnce)
{
    auto program = start();
    ASSERT_EQ(program->failure(), "");
    ASSERT_TRUE(session->requestClose(program->process().pid()));
    EXPECT_EQ(program->process().waitForExit(1s), std::optional<int>(0));
}

const Desktop kDesktops[] = {
    Desktop::BareX,   Desktop::Openbox,       Desktop::Xfwm4, Desktop::MutterX11,
    Desktop::KwinX11, Desktop::MutterWayland, Desktop::Sway,  Desktop::Weston,
};

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop, testing::ValuesIn(kDesktops),
                         [](const auto &info) { return std::string(nameOf(info.param)); });

// Weston's desktop shell has no key or command that asks a window to close.
INSTANTIATE_TEST_SUITE_P(Desktops, CloseRequest,
                         testing::Values(Desktop::BareX, Desktop::Openbox, Desktop::Xfwm4, Desktop::MutterX11,
                                         Desktop::KwinX11, Desktop::MutterWayland, Desktop::Sway),
                         [](const auto &info) { return std::string(nameOf(info.param)); });

// Screens that change under the running program: shrunk from 1280×800 to
// 1024×768, the backdrop covers the new screen, the window is centred on it
// and its close glyph is on it and works.
class ScreenShrinks : public OnDesktop {};

TEST_P(ScreenShrinks, TheBackdropCoversTheNewScreenAndTheWindowIsCentredAgain)
{
    auto program = start();
    ASSERT_EQ(program->failure(), "");
    ASSERT_TRUE(session->resizeScreen({1024, 768})) << "RandR did not change the screen's size";
    Screen &screen = session->screen();
    const Rect centred{(1024 - kDesignWidth) / 2, (768 - kDesignHeight) / 2, kDesignWidth, kDesignHeight};
    EXPECT_TRUE(screen.waitFor(
        [&] {
            program->find(0ms, session->area());
            return program->window() == centred;
        },
        3s))
        << "the window is at " << program->window().x << "," << program->window().y;
    for (const auto &[x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}})
        EXPECT_EQ(screen.pixel(x, y), kBlack) << "backdrop: at " << x << "," << y;
    program->click(kClose);
    EXPECT_EQ(program->process().waitForExit(1s), std::optional<int>(0)) << "close glyph";
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenShrinks, testing::Values(Desktop::BareX, Desktop::Openbox, Desktop::Xfwm4),
                         [](const auto &info) { return std::string(nameOf(info.param)); });

// A projector beside the laptop: two monitors side by side, the pointer on
// the second where the teacher clicked the launcher.  The program comes up
// there, and follows its window to the first when moved there.
class TwoMonitors : public testing::TestWithParam<Desktop> {};

TEST_P(TwoMonitors, TheProgramStartsOnTheMonitorUnderThePointerAndFollowsAMoveToTheOther)
{
    if (programPath().empty())
        E2E_CANNOT_RUN("RODHEAT_EXE does not name the program");
    Session session(GetParam(), {2560, 800});
    if (!session.failure().empty())
        E2E_CANNOT_RUN(nameOf(GetParam()) << ": " << session.failure());
    // Of different widths, so that a backdrop that does not follow its
    // screen shows.
    ASSERT_TRUE(session.splitIntoTwoMonitors(1440));
    const Rect right{1440, 0, 1120, 800};
    session.screen().moveTo(right.x + 200, right.y + 200);
    Program program(session.screen(), session.programEnvironment(), 20s, right);
    ASSERT_EQ(program.failure(), "");
    EXPECT_EQ(program.window(), (Rect{right.x + (right.width - kDesignWidth) / 2, (800 - kDesignHeight) / 2, kDesignWidth, kDesignHeight}));
    for (const auto &[x, y] : {std::pair{right.x, 0}, {right.x + right.width - 1, 799}})
        EXPECT_EQ(session.screen().pixel(x, y), kBlack) << "backdrop: at " << x << "," << y;
    EXPECT_NE(session.screen().pixel(10, 10), kBlack) << "the backdrop covers the first monitor too";

    // Moved to the first monitor (as a window manager's key does, here by
    // moving its window there): it covers that monitor and centres the
    // window on it.
    const auto windows = session.screen().clientWindowsOf(program.process().pid());
    ASSERT_FALSE(windows.empty());
    char id[32];
    std::snprintf(id, sizeof id, "%lu", windows.back());
    ASSERT_EQ(session.run(std::string("xdotool windowmove ") + id + " 0 0"), 0);
    const Rect left{0, 0, 1440, 800};
    EXPECT_TRUE(session.screen().waitFor(
        [&] {
            program.find(0ms, left);
            return program.window() == Rect{(1440 - kDesignWidth) / 2, (800 - kDesignHeight) / 2, kDesignWidth, kDesignHeight};
        },
        5s))
        << "not centred on the first monitor: at " << program.window().x << "," << program.window().y;
    EXPECT_TRUE(session.screen().waitFor(
        [&] { return session.screen().pixel(1, 1) == kBlack && session.screen().pixel(1439, 799) == kBlack; }, 3s))
        << "the backdrop does not cover the first monitor";
}

INSTANTIATE_TEST_SUITE_P(Desktops, TwoMonitors, testing::Values(Desktop::BareX, Desktop::Openbox),
                         [](const auto &info) { return std::string(nameOf(info.param)); });

// A laptop and a projector side by side under Wayland, the teacher working
// on the projector: the compositor puts the program there, at twice its
// size (the client is never told where the pointer is, so the program must
// not pick an output itself), centred, Space starts a run and the close
// glyph ends it.
class ProjectorBesideALaptop : public testing::TestWithParam<Desktop> {};

TEST_P(ProjectorBesideALaptop, TheProgramComesUpOnTheProjectorAtTwiceItsSize)
{
    if (programPath().empty())
        E2E_CANNOT_RUN("RODHEAT_EXE does not name the program");
    Session session(GetParam(), {1280, 800}, Session::Size{1920, 1080});
    if (!session.failure().empty())
        E2E_CANNOT_RUN(nameOf(GetParam()) << ": " << session.failure());
    ASSERT_TRUE(session.focusProjector());
    const Rect projector = session.projectorArea();
    Program program(session.screen(), session.programEnvironment(), 20s, projector);
    ASSERT_EQ(program.failure(), "") << "not on the projector";
    EXPECT_EQ(program.scale(), 2);
    EXPECT_EQ(program.window(), (Rect{projector.x + (projector.width - 1632) / 2,
                                      projector.y + (projector.height - 900) / 2, 1632, 900}));
    for (const auto &[x, y] : {std::pair{projector.x, projector.y},
                               {projector.x + projector.width - 1, projector.y + projector.height - 1}})
        EXPECT_EQ(session.screen().pixel(x, y), kBlack) << "backdrop: at " << x << "," << y;
    EXPECT_NE(session.screen().pixel(10, 10), kBlack) << "the laptop's screen is covered too";

    // The keys go to the X window under the pointer.
    program.moveTo(kBelowRods);
    ASSERT_EQ(session.run("xdotool key space"), 0);
    EXPECT_TRUE(program.waitForColour(kUpperBarStart, kRed, 3s)) << "focus: Space did not start a run";
    program.click(kClose);
    EXPECT_EQ(program.process().waitForExit(1s), std::optional<int>(0)) << "close glyph";
}

// mutter nested in X shows one output only; sway's X11 back end has two.
INSTANTIATE_TEST_SUITE_P(Desktops, ProjectorBesideALaptop, testing::Values(Desktop::Sway),
                         [](const auto &info) { return std::string(nameOf(info.param)); });

// A projector, 1920×1080: the window is drawn at twice its size, crisp,
// from the start (the first window found is already doubled) unless the
// user set a scale factor of their own.
class OnAProjector : public testing::TestWithParam<Desktop> {};

TEST_P(OnAProjector, TheWindowIsDrawnAtTwiceItsSizeUnlessTheUserSetAScale)
{
    if (programPath().empty())
        E2E_CANNOT_RUN("RODHEAT_EXE does not name the program");
    Session session(GetParam(), {1920, 1080});
    if (!session.failure().empty())
        E2E_CANNOT_RUN(nameOf(GetParam()) << ": " << session.failure());
    const Rect area = session.area();
    {
        Program program(session.screen(), session.programEnvironment(), 20s, area);
        ASSERT_EQ(program.failure(), "");
        RecordProperty("start_up_ms", int(program.startUp().count()));
        EXPECT_EQ(program.scale(), 2) << "the first window shown is not doubled";
        EXPECT_EQ(program.window(), (Rect{area.x + (area.width - 1632) / 2, area.y + (area.height - 900) / 2, 1632, 900}));
        // The rod's frame: exactly two device pixels, black, between the
        // window colour and the rod's white.
        const Rect w = program.window();
        const int y = w.y + kUpperBarStart.y * 2;
        EXPECT_EQ(session.screen().pixel(w.x + 78 * 2 - 1, y), kCream);
        EXPECT_EQ(session.screen().pixel(w.x + 78 * 2, y), kBlack);
        EXPECT_EQ(session.screen().pixel(w.x + 78 * 2 + 1, y), kBlack);
        EXPECT_EQ(session.screen().pixel(w.x + 78 * 2 + 2, y), kWhite);
        EXPECT_EQ(session.screen().pixel(area.x + 1, area.y + 1), kBlack) << "backdrop";
        program.click(kStart);
        EXPECT_TRUE(program.waitForColour(kUpperBarStart, kRed, 3s)) << "Start at twice the size";
        program.click(kClose);
        EXPECT_EQ(program.process().waitForExit(1s), std::optional<int>(0));
    }
    {
        // The screen shrinks under the doubled window: the scale stays (Qt
        // fixes it at start-up), and the window shows whole, scaled down to
        // the screen, its close glyph on it.
        Program program(session.screen(), session.programEnvironment(), 20s, area);
        ASSERT_EQ(program.failure(), "");
        ASSERT_TRUE(session.resizeScreen({1280, 800}));
        const Rect screen{0, 0, 1280, 800};
        EXPECT_TRUE(session.screen().waitFor(
            [&] {
                // As wide as the screen, to within its rounded edge.
                const Rect w = program.window();
                return program.find(0ms, screen) && w.width >= 1278 && w.x >= 0 && w.x + w.width <= 1280
                    && w.y >= 0 && w.y + w.height <= 800;
            },
            3s))
            << "the window is at " << program.window().x << "," << program.window().y << ", "
            << program.window().width << " wide";
        program.click(kClose);
        EXPECT_EQ(program.process().waitForExit(1s), std::optional<int>(0)) << "the close glyph is off the screen";
        ASSERT_TRUE(session.resizeScreen({1920, 1080}));
    }
    Environment single = session.programEnvironment();
    single["QT_SCALE_FACTOR"] = "1";
    Program program(session.screen(), single, 20s, area);
    ASSERT_EQ(program.failure(), "");
    RecordProperty("start_up_single_ms", int(program.startUp().count()));
    EXPECT_EQ(program.scale(), 1) << "the user's QT_SCALE_FACTOR=1";
}

// Not under nested mutter: drawing a 1920×1080 screen in software, it
// stops answering the program's frames, and the screen shows stale pictures.
INSTANTIATE_TEST_SUITE_P(Desktops, OnAProjector, testing::Values(Desktop::BareX, Desktop::Openbox),
                         [](const auto &info) { return std::string(nameOf(info.param)); });

// A screen smaller than the window: an old 800×600 projector, a portrait
// screen; at start-up, or one the screen turns into during a run.  The whole
// window shows, scaled down as little as the screen needs and centred, so
// every readout and the close glyph are on the screen, and it works.
struct SmallScreenCase {
    const char *name;
    Desktop desktop;
    Session::Size start;                       // the screen the program starts on
    std::optional<Session::Size> duringARun;  // the screen it turns into
};

class SmallScreen : public testing::TestWithParam<SmallScreenCase> {};

TEST_P(SmallScreen, ShowsTheWholeWindowScaledDownAndWorking)
{
    const SmallScreenCase &c = GetParam();
    if (programPath().empty())
        E2E_CANNOT_RUN("RODHEAT_EXE does not name the program");
    Session session(c.desktop, c.start);
    if (!session.failure().empty())
        E2E_CANNOT_RUN(nameOf(c.desktop) << ": " << session.failure());
    Program program(session.screen(), session.programEnvironment(), 20s, session.area());
    ASSERT_EQ(program.failure(), "");
    if (c.duringARun) {
        ASSERT_EQ(session.run("xdotool key space"), 0);
        ASSERT_TRUE(program.waitForColour(kUpperBarStart, kRed, 3s)) << "Space did not start a run";
        ASSERT_TRUE(session.resizeScreen(*c.duringARun)) << "RandR did not change the screen's size";
    }
    const Session::Size size = c.duringARun.value_or(c.start);
    const Rect screen{0, 0, size.width, size.height};
    const double scale = std::min(double(size.width) / kDesignWidth, double(size.height) / kDesignHeight);
    const int width = int(kDesignWidth * scale), height = int(kDesignHeight * scale);
    const auto whole = [&] {
        const Rect w = program.window();
        return w.x >= 0 && w.y >= 0 && w.x + w.width <= size.width && w.y + w.height <= size.height
            && std::abs(w.width - width) <= 1 && std::abs(w.height - height) <= 2
            && std::abs(w.x - (size.width - w.width) / 2) <= 1 && std::abs(w.y - (size.height - w.height) / 2) <= 1;
    };
    EXPECT_TRUE(session.screen().waitFor([&] { return program.find(0ms, screen) && whole(); }, 3s))
        << "the window is at " << program.window().x << "," << program.window().y << ", "
        << program.window().width << "×" << program.window().height;
    EXPECT_EQ(session.screen().pixel(size.width / 2, 0) == kBlack, size.height > height + 1) << "backdrop";

    if (!c.duringARun) {
        ASSERT_EQ(session.run("xdotool key space"), 0);
        EXPECT_TRUE(program.waitForColour(kUpperBarStart, kRed, 3s)) << "focus: Space did not start a run";
    } else {
        // A little inside the bar: at a scale below 1 its first column
        // shares device pixels with the rod's frame.
        EXPECT_TRUE(program.waitForColour({kUpperBarStart.x + 4, kUpperBarStart.y}, kRed, 2s))
            << "the run is not shown where it was";
    }
    program.click(kClose);
    EXPECT_EQ(program.process().waitForExit(1s), std::optional<int>(0)) << "close glyph";
}

const SmallScreenCase kSmallScreens[] = {
    {"svga_800x600_at_start_up", Desktop::BareX, {800, 600}, std::nullopt},
    {"portrait_768x1024_at_start_up", Desktop::Openbox, {768, 1024}, std::nullopt},
    {"svga_800x600_during_a_run", Desktop::Openbox, {1280, 1024}, Session::Size{800, 600}},
    {"portrait_768x1024_during_a_run", Desktop::BareX, {1280, 1024}, Session::Size{768, 1024}},
};

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreen, testing::ValuesIn(kSmallScreens),
                         [](const auto &info) { return std::string(info.param.name); });

// With no display at all: one line naming what is missing, status 1, and
// no crash.
TEST(NoDisplay, OneLineNamingTheDisplayAndStatusOne)
{
    if (programPath().empty())
        E2E_CANNOT_RUN("RODHEAT_EXE does not name the program");
    struct Case {
        Environment environment;
        const char *named;
    } cases[] = {
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, "DISPLAY"},
        {{{"DISPLAY", ":239"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, ":239"},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-239"}, {"QT_QPA_PLATFORM", "wayland"}}, "wayland-239"},
    };
    for (const Case &c : cases) {
        char log[] = "/tmp/rodheat-nodisplay.XXXXXX";
        const int fd = mkstemp(log);
        ASSERT_GE(fd, 0);
        close(fd);
        Process program(std::vector<std::string>{programPath()}, c.environment, log);
        EXPECT_EQ(program.waitForExit(5s), std::optional<int>(1)) << c.named;
        std::ifstream file(log);
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        unlink(log);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
    }
}

} // namespace
