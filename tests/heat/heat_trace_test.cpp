// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The headless driver as a user runs it: commands in, JSON lines out, a
// clear and short refusal of a line or option it cannot understand, a failure
// where its output is lost, and the window's decimal separator by default.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "heat/Format.h"
#include "heat/Sheet.h"

extern char **environ;

namespace {

// Changes to the test's own environment for one run: a value, or none to unset.
using Environment = std::map<std::string, std::optional<std::string>>;

// The locale variables unset, so that a row names exactly the ones it means.
const Environment kNoLocale = {{"LC_ALL", std::nullopt}, {"LC_NUMERIC", std::nullopt}, {"LANG", std::nullopt}};

// Where the run's standard output goes.
enum class Output { File, Full, Closed };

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

    // Runs heat-trace with exactly these arguments (any bytes), `input` on
    // its standard input and the environment changed as given.
    Outcome run(const std::string &input, const std::vector<std::string> &arguments = {"--decimal", ","},
                const Environment &changes = {}, Output output = Output::File)
    {
        const auto in = m_dir / "in", out = m_dir / "out", err = m_dir / "err";
        std::ofstream(in, std::ios::binary) << input;

        std::vector<std::string> argumentTexts{m_tool};
        argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environmentTexts;
        for (char **variable = environ; *variable != nullptr; ++variable) {
            const std::string entry = *variable;
            if (!changes.contains(entry.substr(0, entry.find('='))))
                environmentTexts.push_back(entry);
        }
        for (const auto &[name, value] : changes)
            if (value)
                environmentTexts.push_back(name + "=" + *value);
        auto pointers = [](std::vector<std::string> &texts) {
            std::vector<char *> result;
            for (std::string &text : texts)
                result.push_back(text.data());
            result.push_back(nullptr);
            return result;
        };
        std::vector<char *> argv = pointers(argumentTexts);
        std::vector<char *> envp = pointers(environmentTexts);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, m_unreadableInput ? m_dir.c_str() : in.c_str(), O_RDONLY, 0);
        switch (output) {
        case Output::File:
            posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            break;
        case Output::Full:
            posix_spawn_file_actions_addopen(&files, 1, "/dev/full", O_WRONLY, 0);
            break;
        case Output::Closed:
            posix_spawn_file_actions_addclose(&files, 1);
            break;
        }
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, m_tool.c_str(), &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        Outcome outcome;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot run " << m_tool << ": " << std::strerror(spawned);
            return outcome;
        }
        int raw = 0;
        waitpid(pid, &raw, 0);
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
    bool m_unreadableInput = false;  // standard input a folder, which cannot be read
};

TEST_F(HeatTrace, PrintsTheWindowAfterCreation)
{
    const Outcome outcome = run("state\n");
    EXPECT_EQ(outcome.status, 0);
    ASSERT_EQ(outcome.lines.size(), 1u);
    EXPECT_EQ(outcome.lines[0],
              R"({"lblHT":"0 °C","lblt1":"0 s","lblDT":"0 °C","lblt2":"0 s","Label8":"100,00 cm",)"
              R"("lblNazev2":"100,00","Button2":"Pauza","Teplo1":0,"Teplo2":0,"Shape2":593,)"
              R"("Button2Enabled":false,"Timer1Enabled":false,"trcS2Enabled":true,"SimTime":0,)"
              R"("FarTemp1":0.0,"FarTemp2":0.0,"SimSeconds":0.0})");
}

TEST_F(HeatTrace, ReproducesTheTenfoldRunAndStopsTickingWhenItEnds)
{
    const Outcome outcome = run("speed 2\nlength 637\n\nstart\ntick 500\nstate\n", {"--decimal", "."});
    EXPECT_EQ(outcome.status, 0);
    // speed, length, start, 128 ticks until the run completes, state.
    ASSERT_EQ(outcome.lines.size(), 3u + 128u + 1u);
    const std::string &arrival = outcome.lines[3 + 127];
    EXPECT_NE(arrival.find(R"("lblDT":"100 °C","lblt2":"12.74 s")"), std::string::npos) << arrival;
    EXPECT_NE(arrival.find(R"("Teplo2":377,"Shape2":377)"), std::string::npos) << arrival;
    EXPECT_NE(arrival.find(R"("Timer1Enabled":false)"), std::string::npos) << arrival;
    EXPECT_NE(arrival.find(R"("SimTime":1280,)"), std::string::npos) << arrival;
    // The taught rule's far ends stop at the heated end's 100 °C, as its readouts do.
    EXPECT_NE(arrival.find(R"("FarTemp1":100.0,"FarTemp2":100.0,"SimSeconds":12.8})"), std::string::npos) << arrival;
    EXPECT_EQ(outcome.lines.back(), arrival);
}

// The number a JSON line gives `key`, or NaN where it has none.
double numberOf(const std::string &line, const std::string &key)
{
    const std::string quoted = "\"" + key + "\":";
    const auto at = line.find(quoted);
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(line.c_str() + at + quoted.size(), nullptr);
}

// The text a JSON line gives `key` (no escapes expected), or "" where it has none.
std::string textOf(const std::string &line, const std::string &key)
{
    const std::string quoted = "\"" + key + "\":\"";
    const auto at = line.find(quoted);
    if (at == std::string::npos)
        return "";
    const auto start = at + quoted.size();
    return line.substr(start, line.find('"', start) - start);
}

// `model taught` is the default: choosing it changes nothing.
TEST_F(HeatTrace, TheTaughtModelIsTheDefault)
{
    const Outcome plain = run("state\nspeed 2\nstart\ntick 50\n");
    const Outcome chosen = run("model taught\nspeed 2\nstart\ntick 50\n");
    EXPECT_EQ(chosen.status, 0) << chosen.errors;
    EXPECT_EQ(chosen.output, plain.output);
    // Back from real conduction, a run ticks exactly as if it had never been chosen.
    const Outcome back = run("model real copper\nmodel taught\nspeed 2\nstart\ntick 50\n");
    ASSERT_EQ(back.lines.size(), plain.lines.size() + 1);
    for (std::size_t i = 3; i < plain.lines.size(); ++i)
        EXPECT_EQ(back.lines[i + 1], plain.lines[i]) << "tick " << i - 2;
}

struct RealRun {
    const char *name;
    int speed;
    int length;           // the slider's tenths of a centimetre
    double secondsATick;  // the time-lapse: speed 0 10x, 1 100x, 2 1000x
};

// A real run goes tick by tick on the time-lapsed clock and ends on the
// tick where the lower rod's far end reaches 50 °C; the readouts say what
// FarTemp and SimSeconds say, in the window's style.
TEST_F(HeatTrace, ARealCopperRunEndsWhereTheLowerRodReachesFiftyDegrees)
{
    const RealRun runs[] = {
        {"20cm_tenfold", 0, 200, 0.1},
        {"20cm_hundredfold", 1, 200, 1.0},
        {"100cm_hundredfold", 1, 1000, 1.0},
        {"63.7cm_thousandfold", 2, 637, 10.0},
    };
    std::map<std::string, double> ends;
    for (const RealRun &r : runs) {
        const Outcome outcome = run("model real copper\nspeed " + std::to_string(r.speed) + "\nlength "
                                    + std::to_string(r.length) + "\nstart\ntick 1000000\nstate\n");
        ASSERT_EQ(outcome.status, 0) << r.name << ": " << outcome.errors;
        const std::size_t ticks = outcome.lines.size() - 5;
        ASSERT_GE(ticks, 2u) << r.name;
        const std::string &last = outcome.lines[outcome.lines.size() - 2];
        const std::string &before = outcome.lines[outcome.lines.size() - 3];
        EXPECT_EQ(outcome.lines.back(), last) << r.name << ": the timer stopped";
        EXPECT_NE(last.find(R"("Button2Enabled":false,"Timer1Enabled":false,"trcS2Enabled":true)"), std::string::npos)
            << r.name << ": " << last;
        EXPECT_LT(numberOf(before, "FarTemp2"), 50.0) << r.name << ": " << before;
        EXPECT_GE(numberOf(last, "FarTemp2"), 50.0) << r.name << ": " << last;
        // The upper rod is 20 cm: never behind the lower one.
        EXPECT_GE(numberOf(last, "FarTemp1"), numberOf(last, "FarTemp2")) << r.name;
        EXPECT_DOUBLE_EQ(numberOf(last, "SimSeconds"), static_cast<double>(ticks) * r.secondsATick) << r.name;
        EXPECT_DOUBLE_EQ(numberOf(last, "SimTime"), numberOf(last, "SimSeconds") * 100.0) << r.name;
        EXPECT_EQ(textOf(last, "lblDT"), heat::formatCelsius(numberOf(last, "FarTemp2"), ",")) << r.name;
        EXPECT_EQ(textOf(last, "lblt2"), heat::formatSimulatedTime(numberOf(last, "SimSeconds"))) << r.name;
        EXPECT_EQ(textOf(last, "lblHT"), heat::formatCelsius(numberOf(last, "FarTemp1"), ",")) << r.name;
        // Every tick's readouts are what its numbers say.
        for (std::size_t i = 4; i + 2 < outcome.lines.size(); ++i)
            ASSERT_EQ(textOf(outcome.lines[i], "lblDT"), heat::formatCelsius(numberOf(outcome.lines[i], "FarTemp2"), ","))
                << r.name << ": " << outcome.lines[i];
        ends[r.name] = numberOf(last, "SimSeconds");
    }
    // Copper 20 cm: about 130 s to 50 °C; a metre: 25 times that.
    EXPECT_NEAR(ends["20cm_tenfold"], 130.4, 0.5);
    EXPECT_NEAR(ends["100cm_hundredfold"] / ends["20cm_tenfold"], 25.0, 0.25);
    EXPECT_EQ(textOf(run("model real copper\nspeed 1\nlength 1000\nstart\ntick 1000000\n").lines.back(), "lblt2"),
              "čas 54 min 9 s");
}

// The model cannot be changed under a running or paused run, as the length
// cannot; choosing another resets the readouts in its style.
TEST_F(HeatTrace, ChoosesTheModelOnlyWhileNoRunIsUnderWay)
{
    const Outcome outcome = run("start\ntick 10\nmodel real glass\npause\nmodel real glass\nreset\n"
                                "model real glass\nstart\ntick\nmodel taught\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    ASSERT_EQ(outcome.lines.size(), 19u);
    EXPECT_EQ(outcome.lines[11], outcome.lines[10]) << "ignored while running";
    EXPECT_EQ(outcome.lines[13], outcome.lines[12]) << "ignored while paused";
    const std::string &real = outcome.lines[15];
    EXPECT_EQ(textOf(real, "lblDT"), "0,0 °C") << real;
    EXPECT_EQ(textOf(real, "lblt2"), "čas 0 s") << real;
    EXPECT_EQ(textOf(outcome.lines[17], "lblt2"), "čas 1 s") << "glass at normal speed: 100x";
    // The last tick is running, so taught cannot be chosen either.
    EXPECT_EQ(outcome.lines[18], outcome.lines[17]);
}

TEST_F(HeatTrace, PrintsSimTimeSoItReadsBackExactly)
{
    const Outcome outcome = run("speed 0\nstart\ntick 3\n");
    ASSERT_EQ(outcome.lines.size(), 5u);
    EXPECT_NE(outcome.lines[4].find(R"("SimTime":1.5,)"), std::string::npos) << outcome.lines[4];
}

// `step` moves a paused run on by exactly one tick and does nothing to a
// run that goes on by itself or to none at all.
TEST_F(HeatTrace, StepsAPausedRunByOneTickOnly)
{
    const struct {
        const char *name;
        const char *commands;
        const char *lastSimTime;
    } cases[] = {
        {"paused", "start\ntick 3\npause\nstep\n", R"("SimTime":4,)"},
        {"paused_twice", "start\ntick 3\npause\nstep\nstep\n", R"("SimTime":5,)"},
        {"paused_at_half_speed", "speed 0\nstart\ntick 3\npause\nstep\n", R"("SimTime":2,)"},
        {"running", "start\ntick 3\nstep\n", R"("SimTime":3,)"},
        {"idle", "step\n", R"("SimTime":0,)"},
        {"after_reset", "start\ntick 3\npause\nreset\nstep\n", R"("SimTime":0,)"},
    };
    for (const auto &c : cases) {
        const Outcome outcome = run(c.commands);
        EXPECT_EQ(outcome.status, 0) << c.name;
        ASSERT_FALSE(outcome.lines.empty()) << c.name;
        EXPECT_NE(outcome.lines.back().find(c.lastSimTime), std::string::npos) << c.name << ": " << outcome.lines.back();
    }
    // A step stays paused: Pause still offers to continue.
    const Outcome paused = run("start\ntick 3\npause\nstep\n");
    EXPECT_NE(paused.lines.back().find(R"("Button2":"Pokračovat")"), std::string::npos) << paused.lines.back();
    EXPECT_NE(paused.lines.back().find(R"("Timer1Enabled":false)"), std::string::npos) << paused.lines.back();
}

// A script that cannot be read is no success, however little of it came.
TEST_F(HeatTrace, FailsWhenItsInputCannotBeRead)
{
    m_unreadableInput = true;
    const Outcome outcome = run("");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, "heat-trace: cannot read the input: Is a directory\n");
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

// The sheet after a script of runs: only runs that ended by themselves, one
// row a length, in the text the window copies to the clipboard.
TEST_F(HeatTrace, PrintsTheSheetOfTheRunsThatEndedByThemselves)
{
    std::string script = "speed 2\nlength 500\nstart\ntick 200\n"  // 10 s: ends after 100 ticks
                         "length 300\nstart\ntick 20\nreset\n"     // stopped early: no row
                         "length 1000\nstart\ntick 300\n"
                         "speed 0\nlength 500\nstart\ntick 3000\n"  // again at half speed: replaces
                         "speed 2\nlength 200\nstart\ntick 30\npause\n";
    for (int i = 0; i < 12; ++i)
        script += "step\n";  // stepped to its end (tick 40) and beyond
    script += "sheet\n";
    const Outcome outcome = run(script);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    heat::MeasurementSheet expected;
    expected.add({500, 400, 1000});
    expected.add({1000, 400, 2000});
    expected.add({200, 400, 400});
    const std::string text = expected.tabSeparated(",");
    ASSERT_GE(outcome.output.size(), text.size());
    EXPECT_EQ(outcome.output.substr(outcome.output.size() - text.size()), text);
    EXPECT_EQ(text.substr(text.find('\n') + 1), "20,00\t4,00\t4,00\t4,00\n50,00\t4,00\t10,00\t10,00\n100,00\t4,00\t20,00\t20,00\n");
}

struct BadInput {
    const char *name;
    std::string input;
    std::string message;  // the line number, the reason and the text
    std::size_t linesBefore = 0;
};

void PrintTo(const BadInput &bad, std::ostream *out)
{
    *out << bad.name;
}

class HeatTraceBadInput : public HeatTrace, public testing::WithParamInterface<BadInput> {};

TEST_P(HeatTraceBadInput, EndsWithStatusTwoNamingTheLine)
{
    const BadInput &bad = GetParam();
    const Outcome outcome = run(bad.input);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors, "heat-trace: " + bad.message + "\n");
    EXPECT_EQ(outcome.lines.size(), bad.linesBefore);
    EXPECT_TRUE(outcome.output.empty() || outcome.output.back() == '\n') << "a half line was printed";
}

using namespace std::string_literals;

const std::string kEightyEchoed(80, 'x');

const BadInput kBadInputs[] = {
    {"unknown_command", "state\nheat\n", "line 2: unknown command: heat", 1},
    {"missing_number", "length\n", "line 1: missing number: length"},
    {"non_numeric", "speed fast\n", "line 1: not a whole number: speed fast"},
    {"fraction", "length 63.7\n", "line 1: not a whole number: length 63.7"},
    {"decimal_comma", "length 63,7\n", "line 1: not a whole number: length 63,7"},
    {"trailing_junk_after_number", "tick 5 more\n", "line 1: unexpected text after the number: tick 5 more"},
    {"junk_glued_to_number", "tick 5x\n", "line 1: not a whole number: tick 5x"},
    {"trailing_junk_after_command", "start now\n", "line 1: unexpected text after the command: start now"},
    {"negative_ticks", "tick -1\n", "line 1: number out of range: tick -1"},
    {"too_many_ticks", "tick 99999999999\n", "line 1: number out of range: tick 99999999999"},
    {"beyond_any_slider", "length 99999999999\n", "line 1: number out of range: length 99999999999"},
    {"unknown_material", "model real steel\n", "line 1: unknown material: model real steel"},
    {"czech_material_name", "model real měď\n", "line 1: unknown material: model real měď"},
    {"missing_material", "state\nmodel real\n", "line 2: missing material: model real", 1},
    {"text_after_material", "model real copper hot\n", "line 1: unexpected text after the material: model real copper hot"},
    {"unknown_model", "model fourier\n", "line 1: unknown model: model fourier"},
    {"missing_model", "model\n", "line 1: missing model: model"},
    {"text_after_taught", "model taught copper\n", "line 1: unexpected text after the model: model taught copper"},
    {"counts_blank_lines", "state\n\nstart\nbogus\n", "line 4: unknown command: bogus", 2},
    // What the message repeats of the line: short, and every byte visible.
    {"nul_byte_escaped", "\0bogus\n"s, "line 1: unknown command: \\x00bogus"},
    {"tab_escaped", "tick\t5x\n", "line 1: not a whole number: tick\\t5x"},
    {"escape_sequence_escaped", "\x1b[31mred\n", "line 1: unknown command: \\x1B[31mred"},
    {"carriage_return_escaped", "bogus\r\n", "line 1: unknown command: bogus\\x0D"},
    {"backslash_doubled", "bo\\x00gus\n", "line 1: unknown command: bo\\\\x00gus"},
    {"invalid_utf8_escaped", "\xff\xc3(\n", "line 1: unknown command: \\xFF\\xC3("},
    {"c1_control_escaped", "bo\xc2\x85gus\n", "line 1: unknown command: bo\\u0085gus"},
    {"czech_letters_kept", "přehrát\n", "line 1: unknown command: přehrát"},
    {"eighty_characters_in_full", kEightyEchoed + "\n", "line 1: unknown command: " + kEightyEchoed},
    {"long_line_cut", std::string(10'000'000, 'x') + "\n", "line 1: unknown command: " + kEightyEchoed + "…"},
    {"long_czech_line_cut_by_characters", [] {
         std::string line;
         for (int i = 0; i < 100; ++i)
             line += "č";
         return line + "\n";
     }(),
     [] {
         std::string message = "line 1: unknown command: ";
         for (int i = 0; i < 80; ++i)
             message += "č";
         return message + "…";
     }()},
};

INSTANTIATE_TEST_SUITE_P(Lines, HeatTraceBadInput, testing::ValuesIn(kBadInputs),
                         [](const auto &info) { return std::string(info.param.name); });

struct SeparatorCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string label8;  // as it stands in the JSON line, or empty where the separator is refused
    std::string problem = {};
};

void PrintTo(const SeparatorCase &c, std::ostream *out)
{
    *out << c.name;
}

class HeatTraceSeparator : public HeatTrace, public testing::WithParamInterface<SeparatorCase> {};

// A separator is one printable character that is not a digit; whatever it
// is, the output stays valid JSON.
TEST_P(HeatTraceSeparator, IsOneCharacterOrRefused)
{
    const SeparatorCase &c = GetParam();
    const Outcome outcome = run("state\n", c.arguments);
    if (c.problem.empty()) {
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        ASSERT_EQ(outcome.lines.size(), 1u);
        EXPECT_NE(outcome.lines[0].find(R"("Label8":)" + c.label8 + ","), std::string::npos) << outcome.lines[0];
    } else {
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.output.empty()) << outcome.output;
        EXPECT_EQ(outcome.errors.substr(0, outcome.errors.find('\n')), "heat-trace: " + c.problem);
    }
}

const SeparatorCase kSeparators[] = {
    {.name = "comma", .arguments = {"--decimal", ","}, .label8 = R"("100,00 cm")"},
    {.name = "full_stop_joined", .arguments = {"--decimal=."}, .label8 = R"("100.00 cm")"},
    {.name = "arabic_decimal_separator", .arguments = {"--decimal", "٫"}, .label8 = R"("100٫00 cm")"},
    {.name = "quote_escaped_in_json", .arguments = {"--decimal", "\""}, .label8 = R"("100\"00 cm")"},
    {.name = "backslash_escaped_in_json", .arguments = {"--decimal", "\\"}, .label8 = R"("100\\00 cm")"},
    {.name = "empty",
     .arguments = {"--decimal", ""},
     .label8 = "",
     .problem = "the decimal separator is empty: "},
    {.name = "empty_joined", .arguments = {"--decimal="}, .label8 = "", .problem = "the decimal separator is empty: "},
    {.name = "two_characters",
     .arguments = {"--decimal", ",,"},
     .label8 = "",
     .problem = "the decimal separator must be one character: ,,"},
    {.name = "character_and_more",
     .arguments = {"--decimal", "٫x"},
     .label8 = "",
     .problem = "the decimal separator must be one character: ٫x"},
    {.name = "invalid_utf8",
     .arguments = {"--decimal", "\xff"},
     .label8 = "",
     .problem = "the decimal separator is not valid UTF-8: \\xFF"},
    {.name = "truncated_utf8",
     .arguments = {"--decimal", "\xd9"},
     .label8 = "",
     .problem = "the decimal separator is not valid UTF-8: \\xD9"},
    {.name = "overlong_utf8",
     .arguments = {"--decimal", "\xc0\xae"},
     .label8 = "",
     .problem = "the decimal separator is not valid UTF-8: \\xC0\\xAE"},
    {.name = "surrogate",
     .arguments = {"--decimal", "\xed\xa0\x80"},
     .label8 = "",
     .problem = "the decimal separator is not valid UTF-8: \\xED\\xA0\\x80"},
    {.name = "tab",
     .arguments = {"--decimal", "\t"},
     .label8 = "",
     .problem = "the decimal separator is a control character: \\t"},
    {.name = "delete",
     .arguments = {"--decimal", "\x7f"},
     .label8 = "",
     .problem = "the decimal separator is a control character: \\x7F"},
    {.name = "c1_control",
     .arguments = {"--decimal", "\xc2\x9b"},
     .label8 = "",
     .problem = "the decimal separator is a control character: \\u009B"},
    {.name = "digit",
     .arguments = {"--decimal", "5"},
     .label8 = "",
     .problem = "the decimal separator is a digit: 5"},
    {.name = "long_refusal_cut",
     .arguments = {"--decimal", std::string(100'000, ',')},
     .label8 = "",
     .problem = "the decimal separator must be one character: " + std::string(80, ',') + "…"},
};

INSTANTIATE_TEST_SUITE_P(Options, HeatTraceSeparator, testing::ValuesIn(kSeparators),
                         [](const auto &info) { return std::string(info.param.name); });

struct LocaleCase {
    const char *name;
    Environment environment;
    const char *label8;
};

void PrintTo(const LocaleCase &c, std::ostream *out)
{
    *out << c.name;
}

class HeatTraceLocale : public HeatTrace, public testing::WithParamInterface<LocaleCase> {};

// With no --decimal, the window's separator: decided from the locale's name
// in LC_ALL, LC_NUMERIC or LANG, as the window's toolkit decides it, whether
// or not the C library has that locale.
TEST_P(HeatTraceLocale, TakesTheWindowsSeparatorByDefault)
{
    const LocaleCase &c = GetParam();
    Environment environment = kNoLocale;
    for (const auto &[name, value] : c.environment)
        environment[name] = value;
    const Outcome outcome = run("state\nlength 637\n", {}, environment);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    ASSERT_EQ(outcome.lines.size(), 2u);
    EXPECT_NE(outcome.lines[1].find(std::string(R"("Label8":")") + c.label8 + R"(")"), std::string::npos)
        << outcome.lines[1];
}

const char *czechLocale()
{
    const char *name = std::getenv("RODHEAT_CS_LOCALE");
    return name != nullptr && *name != '\0' ? name : "cs_CZ.UTF-8";
}

const LocaleCase kLocales[] = {
    {.name = "no_locale_at_all", .environment = {}, .label8 = "63.70 cm"},
    {.name = "c", .environment = {{"LANG", "C"}}, .label8 = "63.70 cm"},
    {.name = "posix", .environment = {{"LANG", "POSIX"}}, .label8 = "63.70 cm"},
    {.name = "c_utf8", .environment = {{"LANG", "C.UTF-8"}}, .label8 = "63.70 cm"},
    // The C library has it when the test command built it (LOCPATH) ...
    {.name = "czech_desktop", .environment = {{"LANG", czechLocale()}}, .label8 = "63,70 cm"},
    // ... and the answer is the same where it has not.
    {.name = "czech_name_without_the_locale",
     .environment = {{"LANG", "cs_CZ.UTF-8"}, {"LOCPATH", "/nonexistent"}},
     .label8 = "63,70 cm"},
    {.name = "american", .environment = {{"LANG", "en_US.UTF-8"}}, .label8 = "63.70 cm"},
    {.name = "british", .environment = {{"LANG", "en_GB.UTF-8"}}, .label8 = "63.70 cm"},
    {.name = "japanese", .environment = {{"LANG", "ja_JP.UTF-8"}}, .label8 = "63.70 cm"},
    {.name = "german", .environment = {{"LANG", "de_DE.UTF-8"}}, .label8 = "63,70 cm"},
    {.name = "swiss_german", .environment = {{"LANG", "de_CH.UTF-8"}}, .label8 = "63.70 cm"},
    {.name = "slovak", .environment = {{"LANG", "sk_SK.UTF-8"}}, .label8 = "63,70 cm"},
    {.name = "french", .environment = {{"LANG", "fr_FR.UTF-8"}}, .label8 = "63,70 cm"},
    {.name = "russian", .environment = {{"LANG", "ru_RU.UTF-8"}}, .label8 = "63,70 cm"},
    {.name = "polish", .environment = {{"LANG", "pl_PL.UTF-8"}}, .label8 = "63,70 cm"},
    {.name = "persian", .environment = {{"LANG", "fa_IR.UTF-8"}}, .label8 = "63٫70 cm"},
    {.name = "language_alone", .environment = {{"LANG", "cs"}}, .label8 = "63,70 cm"},
    {.name = "lc_numeric_over_lang",
     .environment = {{"LANG", "en_US.UTF-8"}, {"LC_NUMERIC", "cs_CZ.UTF-8"}},
     .label8 = "63,70 cm"},
    {.name = "lc_all_over_lc_numeric",
     .environment = {{"LANG", "cs_CZ.UTF-8"}, {"LC_NUMERIC", "cs_CZ.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}},
     .label8 = "63.70 cm"},
    {.name = "empty_lc_all_passed_over",
     .environment = {{"LANG", "cs_CZ.UTF-8"}, {"LC_ALL", ""}},
     .label8 = "63,70 cm"},
    {.name = "unknown_language", .environment = {{"LANG", "xx_YY.UTF-8"}}, .label8 = "63.70 cm"},
};

INSTANTIATE_TEST_SUITE_P(Environments, HeatTraceLocale, testing::ValuesIn(kLocales),
                         [](const auto &info) { return std::string(info.param.name); });

struct OutputCase {
    const char *name;
    Output output;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string errors;
};

void PrintTo(const OutputCase &c, std::ostream *out)
{
    *out << c.name;
}

class HeatTraceOutput : public HeatTrace, public testing::WithParamInterface<OutputCase> {};

// Lines nobody can read are no success: the run ends with status 1 at the
// first line it cannot write, and says why in one line.
TEST_P(HeatTraceOutput, FailsWhenItsOutputIsLost)
{
    const OutputCase &c = GetParam();
    const Outcome outcome = run(c.input, c.arguments, {}, c.output);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.errors, c.errors);
}

const std::string kFull = "heat-trace: cannot write the output: No space left on device\n";
const std::string kClosed = "heat-trace: cannot write the output: Bad file descriptor\n";

const OutputCase kOutputs[] = {
    {"full_disk", Output::Full, {"--decimal", ","}, "state\n", 1, kFull},
    {"full_disk_during_ticks", Output::Full, {"--decimal", ","}, "start\ntick 500\n", 1, kFull},
    {"full_disk_help", Output::Full, {"--help"}, "", 1, kFull},
    {"closed", Output::Closed, {"--decimal", ","}, "state\n", 1, kClosed},
    {"closed_during_ticks", Output::Closed, {"--decimal", ","}, "start\ntick 500\n", 1, kClosed},
    {"closed_help", Output::Closed, {"--help"}, "", 1, kClosed},
    // Nothing to write, nothing lost.
    {"closed_with_nothing_to_write", Output::Closed, {"--decimal", ","}, "\n\n", 0, ""},
    {"full_disk_with_nothing_to_write", Output::Full, {"--decimal", ","}, "", 0, ""},
    // A bad line is reported as such, whatever became of the output.
    {"full_disk_bad_line", Output::Full, {"--decimal", ","}, "bogus\n", 2, "heat-trace: line 1: unknown command: bogus\n"},
};

INSTANTIATE_TEST_SUITE_P(Outputs, HeatTraceOutput, testing::ValuesIn(kOutputs),
                         [](const auto &info) { return std::string(info.param.name); });

// The help says which numbers the sliders clamp and which end the run, and
// each of those answers is what the tool does.
TEST_F(HeatTrace, HelpSaysWhichNumbersAreClampedAndWhichAreRefused)
{
    const Outcome help = run("", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.errors.empty()) << help.errors;
    for (const char *said : {"usage: heat-trace", "length 0 is 200", "speed 7 is 2", "length 2147483648,"})
        EXPECT_NE(help.output.find(said), std::string::npos) << said << " not in\n" << help.output;

    // The shortest rod, and the tenfold speed: 10 hundredths a tick.
    const Outcome clamped = run("length 0\nspeed 7\nstart\ntick\n", {"--decimal", "."});
    EXPECT_EQ(clamped.status, 0) << clamped.errors;
    ASSERT_EQ(clamped.lines.size(), 4u);
    EXPECT_NE(clamped.lines[0].find(R"("Label8":"20.00 cm")"), std::string::npos) << clamped.lines[0];
    EXPECT_NE(clamped.lines[3].find(R"("SimTime":10,)"), std::string::npos) << clamped.lines[3];
    const Outcome refused = run("length 2147483648\n");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.errors, "heat-trace: line 1: number out of range: length 2147483648\n");
}

TEST_F(HeatTrace, RefusesAnUnknownOption)
{
    const Outcome outcome = run("state\n", {"--colour", "red"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.lines.empty());
    EXPECT_NE(outcome.errors.find("bad argument: --colour"), std::string::npos) << outcome.errors;
}

} // namespace
