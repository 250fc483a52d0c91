// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real program driven by keys alone, as a teacher with a presenter's
// clicker drives it from the back of the room: Page Down starts a run, Page
// Up pauses it, Page Down continues it; F1 shows the key help over
// everything and Escape takes it away without ending the program.  A
// lesson of five runs at 20 to 100 cm made with the teacher's keys alone
// ends on the clipboard as the measurement sheet heat-trace gives for them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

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

// What a command printed, or nothing if it failed.
std::string outputOf(const std::string &command)
{
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        if (pclose(pipe) != 0)
            output.clear();
    }
    return output;
}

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

// Five runs, the lower rod shortened by 20 cm with Ctrl+- between them, at
// ten-fold speed (D), each started with S; Ctrl+C then copies the sheet.
TEST_F(ProgramByKeys, FiveRunsByKeysGiveTheSheetThatHeatTraceGives)
{
    const char *heatTrace = std::getenv("HEAT_TRACE");
    ASSERT_TRUE(heatTrace) << "HEAT_TRACE names heat-trace";
    if (std::system("command -v xclip >/dev/null") != 0)
        E2E_CANNOT_RUN("xclip is missing");

    std::string script = "speed 2\n";
    key("d");
    for (int length = 100; length >= 20; length -= 20) {
        if (length < 100) {
            key("ctrl+minus");
            key("ctrl+minus");
        }
        key("s");
        // At ten-fold speed a rod of L cm is heated through in L/50 s.
        Screen::pause(std::chrono::milliseconds(length * 20 + 1000));
        script += "length " + std::to_string(length * 10) + "\nstart\ntick 1000\n";
    }
    script += "sheet\n";
    key("ctrl+c");
    Screen::pause(300ms);

    const std::string copied = outputOf("DISPLAY=" + screen.name() + " xclip -selection clipboard -o");
    const std::string expected = outputOf("printf '" + script + "' | LANG=cs_CZ.UTF-8 " + heatTrace + " | tail -n 6");
    ASSERT_FALSE(expected.empty()) << "heat-trace gave no sheet";
    EXPECT_EQ(copied, expected);

    // A header, then five rows of four numbers in the Czech format, which a
    // spreadsheet pastes into columns.
    std::istringstream lines(copied);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 6u) << copied;
    const std::regex numbers(R"(\d+,\d\d\t\d+,\d\d\t\d+,\d\d\t\d+,\d\d)");
    for (std::size_t row = 1; row < rows.size(); ++row)
        EXPECT_TRUE(std::regex_match(rows[row], numbers)) << "row " << row << ": " << rows[row];
    EXPECT_EQ(rows[1].substr(0, rows[1].find('\t')), "20,00");
    EXPECT_EQ(rows[5].substr(0, rows[5].find('\t')), "100,00");
}

} // namespace
