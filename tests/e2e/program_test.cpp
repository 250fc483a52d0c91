// The real program under a real X server: the black backdrop over the whole
// screen, the main window centred in front of it and kept there, and every
// way of quitting ending the process at once with status 0.
#include <gtest/gtest.h>

#include <signal.h>

#include <memory>

#include "Desktop.h"

namespace {

using namespace std::chrono_literals;
using e2e::Process;
using e2e::Rgb;
using e2e::Screen;

const Rgb kBlack{0, 0, 0};
const Rgb kCream{0xF7, 0xF7, 0xEF};
const Rgb kRed{0xFF, 0, 0};

class Program : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        ASSERT_TRUE(screen.ok()) << "cannot open the display";
        ASSERT_FALSE(e2e::programPath().empty()) << "RODHEAT_EXE names the program";
        program = std::make_unique<Process>(e2e::programPath(),
                                            std::map<std::string, std::string>{{"LANG", "cs_CZ.UTF-8"},
                                                                               {"QT_QPA_PLATFORM", "xcb"}});
        const auto found = screen.waitForProgram(program->pid(), 15s);
        ASSERT_TRUE(found) << "the program's windows did not appear";
        windows = *found;
        main = screen.geometry(windows.main);
        // Painted: the window's cream below the rods.
        ASSERT_TRUE(screen.waitFor([&] { return at(400, 430) == kCream; }, 5s));
    }

    // A pixel of the main window.
    Rgb at(int x, int y) const { return screen.pixel(main.x + x, main.y + y); }
    void clickAt(int x, int y) const { screen.click(main.x + x, main.y + y); }
    bool mainInFront() const { return screen.stackingIndex(windows.main) > screen.stackingIndex(windows.backdrop); }

    Screen screen;
    std::unique_ptr<Process> program;
    Screen::ProgramWindows windows;
    e2e::Rect main{};
};

TEST_F(Program, BackdropCoversTheScreenAndTheMainWindowIsCentredInFront)
{
    EXPECT_EQ(screen.geometry(windows.backdrop), (e2e::Rect{0, 0, screen.width(), screen.height()}));
    EXPECT_EQ(main, (e2e::Rect{(screen.width() - 816) / 2, (screen.height() - 450) / 2, 816, 450}));
    EXPECT_TRUE(mainInFront());
    for (const auto &[x, y] : {std::pair{0, 0}, {screen.width() - 1, 0}, {0, screen.height() - 1},
                               {screen.width() - 1, screen.height() - 1}, {main.x - 1, main.y + 100}})
        EXPECT_EQ(screen.pixel(x, y), kBlack) << "at " << x << "," << y;
    EXPECT_EQ(at(100, 230), (Rgb{0xFF, 0xFF, 0xFF}));  // inside the upper rod
    EXPECT_EQ(at(78, 230), kBlack);                     // its frame
}

TEST_F(Program, AClickOnTheBackdropLeavesTheMainWindowInFront)
{
    // A window manager raises a clicked window; the backdrop then raises the
    // main window.  Raise the backdrop first, as that window manager would
    // (again, should a late activation from start-up bring the main window back).
    bool covered = false;
    for (int attempt = 0; attempt < 5 && !covered; ++attempt) {
        screen.raise(windows.backdrop);
        covered = screen.waitFor([&] { return at(400, 430) == kBlack; }, 300ms);
    }
    ASSERT_TRUE(covered) << "the backdrop could not be raised over the main window";
    screen.click(10, 10);
    EXPECT_TRUE(screen.waitFor([&] { return at(400, 430) == kCream; }, 2s));
    EXPECT_TRUE(mainInFront());
}

struct QuitCase {
    const char *name;
    bool duringRun;
    enum { CloseGlyph, CloseRequest, EndOfSession } how;
};

class Quit : public Program, public testing::WithParamInterface<QuitCase> {};

TEST_P(Quit, EndsTheProgramWithinASecondWithStatusZero)
{
    const QuitCase &c = GetParam();
    if (c.duringRun) {
        clickAt(218 + 37, 56 + 12);  // Start
        ASSERT_TRUE(screen.waitFor([&] { return at(85, 235) == kRed; }, 3s)) << "the run did not start";
    }
    switch (c.how) {
    case QuitCase::CloseGlyph:
        clickAt(797, 13);
        break;
    case QuitCase::CloseRequest:
        screen.requestClose(windows.main);
        break;
    case QuitCase::EndOfSession:
        kill(program->pid(), SIGTERM);
        break;
    }
    EXPECT_EQ(program->waitForExit(1s), std::optional<int>(0));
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

} // namespace
