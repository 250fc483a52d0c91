// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real program driven by keys alone, as a teacher with a presenter's
// clicker drives it from the back of the room: Page Down starts a run, Page
// Up pauses it, Page Down continues it; F1 shows the key help over
// everything and Escape takes it away without ending the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Program.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e;

class ProgramByKeys : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            E2E_CANNOT_RUN("no X server (DISPLAY is not set)");
        if (!screen.ok())
            E2E_CANNOT_RUN("cannot open the display " << screen.name());
        if (std::system("command -v xdotool >/dev/null") != 0)
            E2E_CANNOT_RUN("xdotool is missing");
        program = std::make_unique<Program>(screen);
        ASSERT_EQ(program->failure(), "");
    }

    // A key as the keyboard (or the clicker) sends it, by its X name.
    void key(const std::string &name) const
    {
        const std::string command = "DISPLAY=" + screen.name() + " xdotool key " + name;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // How far the upper rod's heat bar has come, in design pixels.
    int upperBarLength() const
    {
        int x = kUpperBarStart.x;
        while (x <= kUpperBarEnd.x && program->at({x, kUpperBarStart.y}) == kRed)
            ++x;
        return x - kUpperBarStart.x;
    }

    // Whether the window's own cream shows anywhere at these points.
    bool windowShows() const
    {
        for (const Point point : {kBelowRods, kInsideUpperRod, Point{400, 20}, Point{10, 440}, Point{805, 440}})
            if (program->at(point) == kCream)
                return true;
        return false;
    }

    Screen screen;
    std::unique_ptr<Program> program;
};

TEST_F(ProgramByKeys, AClickersPageDownStartsAndContinuesARun)
{
    key("Next");  // Page Down
    ASSERT_TRUE(program->waitForColour(kUpperBarStart, kRed, 3s)) << "Page Down did not start a run";

    key("Prior");  // Page Up: pause
    Screen::pause(300ms);
    const int paused = upperBarLength();
    EXPECT_LT(paused, kUpperBarEnd.x - kUpperBarStart.x) << "the run was not paused before its end";
    Screen::pause(500ms);
    EXPECT_EQ(upperBarLength(), paused) << "Page Up did not pause the run";

    key("Next");  // continue, to the end of the upper rod at 4 s
    EXPECT_TRUE(program->waitForColour(kUpperBarEnd, kRed, 6s)) << "Page Down did not continue the run";
}

TEST_F(ProgramByKeys, F1ShowsTheHelpOverTheWindowAndEscapeClosesItAndNothingElse)
{
    ASSERT_TRUE(windowShows());
    key("F1");
    EXPECT_TRUE(Screen::waitFor([&] { return !windowShows(); }, 3s)) << "F1 did not cover the window";
    EXPECT_EQ(screen.pixel(0, 0), kBlack);

    key("Escape");
    EXPECT_TRUE(Screen::waitFor([&] { return windowShows(); }, 3s)) << "Escape did not close the help";
    key("Escape");
    Screen::pause(300ms);
    EXPECT_TRUE(program->process().running()) << "Escape ended the program";
    EXPECT_EQ(program->at(kBelowRods), kCream);
}

} // namespace
