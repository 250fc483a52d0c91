// The headless driver as a user runs it: commands in, JSON lines out, and a
// clear refusal of a line it cannot understand.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> lines;
    std::string errors;
    std::string output;
};

class HeatTrace : public testing::Test {
protected:
    void SetUp() override
    {
        const char *tool = std::getenv("HEAT_TRACE");
        ASSERT_NE(tool, nullptr) << "HEAT_TRACE names the heat-trace executable";
        m_tool = tool;
        m_dir = std::filesystem::temp_directory_path()
                / ("heat-trace-test-" + std::to_string(::getpid()) + "-"
                   + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    Outcome run(const std::string &input, const std::string &arguments = "--decimal ,")
    {
        const auto in = m_dir / "in", out = m_dir / "out", err = m_dir / "err";
        std::ofstream(in, std::ios::binary) << input;
        const std::string command = "'" + m_tool + "' " + arguments + " < '" + in.string() + "' > '"
                                    + out.string() + "' 2> '" + err.string() + "'";
        const int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.output = slurp(out);
        outcome.errors = slurp(err);
        std::istringstream lines(outcome.output);
        for (std::string line; std::getline(lines, line);)
            outcome.lines.push_back(line);
        return outcome;
    }

    static std::string slurp(const std::filesystem::path &path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    std::string m_tool;
    std::filesystem::path m_dir;
};

TEST_F(HeatTrace, PrintsTheWindowAfterCreation)
{
    const Outcome outcome = run("state\n");
    EXPECT_EQ(outcome.status, 0);
    ASSERT_EQ(outcome.lines.size(), 1u);
    EXPECT_EQ(outcome.lines[0],
              R"({"lblHT":"0 °C","lblt1":"0 s","lblDT":"0 °C","lblt2":"0 s","Label8":"100,00 cm",)"
              R"("lblNazev2":"100,00","Button2":"Pauza","Teplo1":0,"Teplo2":0,"Shape2":593,)"
              R"("Button2Enabled":false,"Timer1Enabled":false,"trcS2Enabled":true,"SimTime":0})");
}

TEST_F(HeatTrace, ReproducesTheTenfoldRunAndStopsTickingWhenItEnds)
{
    const Outcome outcome = run("speed 2\nlength 637\n\nstart\ntick 500\nstate\n", "--decimal .");
    EXPECT_EQ(outcome.status, 0);
    // speed, length, start, 128 ticks until the run completes, state.
    ASSERT_EQ(outcome.lines.size(), 3u + 128u + 1u);
    const std::string &arrival = outcome.lines[3 + 127];
    EXPECT_NE(arrival.find(R"("lblDT":"100 °C","lblt2":"12.74 s")"), std::string::npos) << arrival;
    EXPECT_NE(arrival.find(R"("Teplo2":377,"Shape2":377)"), std::string::npos) << arrival;
    EXPECT_NE(arrival.find(R"("Timer1Enabled":false)"), std::string::npos) << arrival;
    EXPECT_NE(arrival.find(R"("SimTime":1280})"), std::string::npos) << arrival;
    EXPECT_EQ(outcome.lines.back(), arrival);
}

TEST_F(HeatTrace, PrintsSimTimeSoItReadsBackExactly)
{
    const Outcome outcome = run("speed 0\nstart\ntick 3\n");
    ASSERT_EQ(outcome.lines.size(), 5u);
    EXPECT_NE(outcome.lines[4].find(R"("SimTime":1.5})"), std::string::npos) << outcome.lines[4];
}

TEST_F(HeatTrace, IgnoresWhatTheWindowWouldIgnore)
{
    // Pause while idle, length while running: one unchanged line each.
    const Outcome outcome = run("pause\nstart\nlength 300\n");
    EXPECT_EQ(outcome.status, 0);
    ASSERT_EQ(outcome.lines.size(), 3u);
    EXPECT_NE(outcome.lines[0].find(R"("Button2Enabled":false)"), std::string::npos);
    EXPECT_NE(outcome.lines[2].find(R"("Label8":"100,00 cm")"), std::string::npos);
}

struct BadInput {
    const char *name;
    const char *input;
    const char *message;  // the line number, the reason and the text
    std::size_t linesBefore;
};

class HeatTraceBadInput : public HeatTrace, public testing::WithParamInterface<BadInput> {};

TEST_P(HeatTraceBadInput, EndsWithStatusTwoNamingTheLine)
{
    const BadInput &bad = GetParam();
    const Outcome outcome = run(bad.input);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors, std::string("heat-trace: ") + bad.message + "\n");
    EXPECT_EQ(outcome.lines.size(), bad.linesBefore);
    EXPECT_TRUE(outcome.output.empty() || outcome.output.back() == '\n') << "a half line was printed";
}

const BadInput kBadInputs[] = {
    {"unknown_command", "state\nheat\n", "line 2: unknown command: heat", 1},
    {"missing_number", "length\n", "line 1: missing number: length", 0},
    {"non_numeric", "speed fast\n", "line 1: not a whole number: speed fast", 0},
    {"fraction", "length 63.7\n", "line 1: not a whole number: length 63.7", 0},
    {"trailing_junk_after_number", "tick 5 more\n", "line 1: unexpected text after the number: tick 5 more", 0},
    {"junk_glued_to_number", "tick 5x\n", "line 1: not a whole number: tick 5x", 0},
    {"trailing_junk_after_command", "start now\n", "line 1: unexpected text after the command: start now", 0},
    {"negative_ticks", "tick -1\n", "line 1: number out of range: tick -1", 0},
    {"too_many_ticks", "tick 99999999999\n", "line 1: number out of range: tick 99999999999", 0},
    {"beyond_any_slider", "length 99999999999\n", "line 1: number out of range: length 99999999999", 0},
    {"counts_blank_lines", "state\n\nstart\nbogus\n", "line 4: unknown command: bogus", 2},
};

INSTANTIATE_TEST_SUITE_P(Lines, HeatTraceBadInput, testing::ValuesIn(kBadInputs),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HeatTrace, RefusesAnUnknownOption)
{
    const Outcome outcome = run("state\n", "--colour red");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.lines.empty());
    EXPECT_NE(outcome.errors.find("bad argument: --colour"), std::string::npos) << outcome.errors;
}

} // namespace
