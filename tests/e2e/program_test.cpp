// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under the test command's X server: the black backdrop
// over the whole screen, the main window centred in front of it and kept
// there, and every way of quitting ending the process at once with status 0.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Program.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e;

class ProgramOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            E2E_CANNOT_RUN("no X server (DISPLAY is not set)");
        if (!screen.ok())
            E2E_CANNOT_RUN("cannot open the display " << screen.name());
        program = std::make_unique<Program>(screen);
        ASSERT_EQ(program->failure(), "");
    }

    Screen screen;
    std::unique_ptr<Program> program;
};

TEST_F(ProgramOnScreen, BackdropCoversTheScreenAndTheMainWindowIsCentredInFront)
{
    const Rect window = program->window();
    EXPECT_EQ(window, (Rect{(screen.width() - window.width) / 2, (screen.height() - window.height) / 2,
                            kDesignWidth * program->scale(), kDesignHeight * program->scale()}));
    for (const auto &[x, y] : {std::pair{0, 0}, {screen.width() - 1, 0}, {0, screen.height() - 1},
                               {screen.width() - 1, screen.height() - 1}, {window.x - 1, window.y + 100}})
        EXPECT_EQ(screen.pixel(x, y), kBlack) << "at " << x << "," << y;
    EXPECT_EQ(program->at(kInsideUpperRod), kWhite);
    EXPECT_EQ(program->at(kUpperRodFrame), kBlack);
}

TEST_F(ProgramOnScreen, AClickOnTheBackdropLeavesTheMainWindowInFront)
{
    screen.click(10, 10);
    Screen::pause(300ms);
    EXPECT_EQ(program->at(kBelowRods), kCream);
    program->click(kStart);
    EXPECT_TRUE(program->waitForColour(kUpperBarStart, kRed, 3s)) << "the window no longer takes clicks";
}

// At normal speed the heat reaches the upper rod's far end four seconds
// after Start, as a pupil with a stopwatch sees it: 400 ticks of 10 ms,
// shown with the frame they fall in.  Loose enough for a loaded machine; a
// slower tick (12 ms: 4.8 s) or a late picture fails it.
TEST_F(ProgramOnScreen, TheUpperRodsFarEndTurnsRedFourSecondsAfterStart)
{
    ASSERT_NE(program->at(kUpperBarEnd), kRed);
    // The click lands while click() runs: timed from before it.
    const auto started = Clock::now();
    program->click(kStart);
    ASSERT_TRUE(program->waitForColour(kUpperBarStart, kRed, 3s)) << "the run did not start";
    const auto firstRed = Clock::now();
    ASSERT_TRUE(program->waitForColour(kUpperBarEnd, kRed, 8s)) << "the far end never turned red";
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_GE(seconds, 3.8);
    EXPECT_LE(seconds, 4.4);
    std::printf("far end red %.3f s after Start (near end %.3f s)\n", seconds,
                std::chrono::duration<double>(firstRed - started).count());
}

struct QuitCase {
    const char *name;
    bool duringRun;
    enum { CloseGlyph, CloseRequest, EndOfSession } how;
};

class Quit : public ProgramOnScreen, public testing::WithParamInterface<QuitCase> {};

TEST_P(Quit, EndsTheProgramWithinASecondWithStatusZero)
{
    const QuitCase &c = GetParam();
    if (c.duringRun) {
        program->click(kStart);
        ASSERT_TRUE(program->waitForColour(kUpperBarStart, kRed, 3s)) << "the run did not start";
    }
    switch (c.how) {
    case QuitCase::CloseGlyph:
        program->click(kClose);
        break;
    case QuitCase::CloseRequest: {
        const auto windows = screen.clientWindowsOf(program->process().pid());
        ASSERT_FALSE(windows.empty());
        screen.requestClose(windows.back());
        break;
    }
    case QuitCase::EndOfSession:
        kill(program->process().pid(), SIGTERM);
        break;
    }
    EXPECT_EQ(program->process().waitForExit(1s), std::optional<int>(0));
}

const QuitCase kQuits[] = {
    {"close_glyph", false, QuitCase::CloseGlyph},
    {"close_glyph_during_run", true, QuitCase::CloseGlyph},
    {"close_request", false, QuitCase::CloseRequest},
    {"close_request_during_run", true, QuitCase::CloseRequest},
    {"end_of_session_during_run", true, QuitCase::EndOfSession},
};

INSTANTIATE_TEST_SUITE_P(Ways, Quit, testing::ValuesIn(kQuits),
                         [](const auto &info) { return std::string(info.param.name); });

// An error the program did not expect is shown in the standard error box.
// Raised in an event handler, the program goes on once the box is closed;
// raised in start-up, it ends with status 0 once the box is closed.  The
// errors are raised by the tests' own build of the program, which has a
// switch for them that the program users get has not.
struct FaultCase {
    const char *name;
    const char *fault;
    bool goesOn;
};

class Fault : public testing::TestWithParam<FaultCase> {};

TEST_P(Fault, IsShownInABoxAndTheProgramGoesOnOrEndsWithStatusZero)
{
    const FaultCase &c = GetParam();
    Screen screen;
    if (!screen.ok())
        E2E_CANNOT_RUN("no X server (DISPLAY is not set or cannot be opened)");
    const char *faulty = std::getenv("RODHEAT_FAULTS_EXE");
    ASSERT_TRUE(faulty != nullptr && *faulty != '\0') << "RODHEAT_FAULTS_EXE names the tests' build of the program";
    Environment environment = czechOnX11();
    environment["RODHEAT_TEST_FAULT"] = c.fault;
    Process process(faulty, environmentFor(screen, environment));
    // The box: a window of the program that is neither the backdrop nor
    // the screen's size.
    unsigned long box = 0;
    ASSERT_TRUE(screen.waitFor(
        [&] {
            for (unsigned long window : screen.windowsOf(process.pid())) {
                const Rect r = screen.geometry(window);
                if (r.width < screen.width() && r.width > 50 && r.height > 30)
                    box = window;
            }
            return box != 0;
        },
        15s))
        << "no error box";
    EXPECT_EQ(screen.textProperty(box, "_NET_WM_NAME"), "Vedení tepla v tyči");
    screen.requestClose(box);
    if (!c.goesOn) {
        EXPECT_EQ(process.waitForExit(3s), std::optional<int>(0));
        return;
    }
    EXPECT_TRUE(screen.waitFor([&] { return screen.geometry(box).width == 0 || screen.windowsOf(process.pid()).size() == 1; }, 3s))
        << "the box did not close";
    EXPECT_TRUE(process.running()) << "the program ended after an error in a handler";
    // Still working: a click on Start runs the animation.
    const int left = (screen.width() - kDesignWidth) / 2, top = (screen.height() - kDesignHeight) / 2;
    screen.click(left + kStart.x, top + kStart.y);
    EXPECT_TRUE(screen.waitFor(
        [&] { return screen.pixel(left + kUpperBarStart.x, top + kUpperBarStart.y) == kRed; }, 3s));
    screen.click(left + kClose.x, top + kClose.y);
    EXPECT_EQ(process.waitForExit(1s), std::optional<int>(0));
}

const FaultCase kFaults[] = {
    {"in_a_handler", "handler", true},
    {"in_start_up", "start-up", false},
};

INSTANTIATE_TEST_SUITE_P(Errors, Fault, testing::ValuesIn(kFaults),
                         [](const auto &info) { return std::string(info.param.name); });

std::string contentsOf(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The switch is in the tests' build only: the program users get does not
// even hold its name.
TEST(FaultSwitch, IsInTheTestsBuildOnly)
{
    const char *faulty = std::getenv("RODHEAT_FAULTS_EXE");
    ASSERT_TRUE(faulty != nullptr && *faulty != '\0');
    ASSERT_FALSE(programPath().empty());
    const std::string name = "RODHEAT_TEST_FAULT";
    EXPECT_NE(contentsOf(faulty).find(name), std::string::npos) << faulty;
    const std::string shipped = contentsOf(programPath());
    ASSERT_FALSE(shipped.empty()) << programPath();
    EXPECT_EQ(shipped.find(name), std::string::npos) << programPath();
}

} // namespace
