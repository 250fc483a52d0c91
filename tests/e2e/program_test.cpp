// The real program under the test command's X server: the black backdrop
// over the whole screen, the main window centred in front of it and kept
// there, and every way of quitting ending the process at once with status 0.
#include <gtest/gtest.h>

#include <signal.h>

#include <memory>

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

} // namespace
