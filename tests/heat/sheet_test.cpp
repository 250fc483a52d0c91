// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet driven by the real run control: which runs make rows,
// a length measured again replacing its row, the order, the text a
// spreadsheet pastes in both separators, and the sentence for the plot.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "heat/HeadlessWindow.h"
#include "heat/Sheet.h"

namespace {

using heat::Caption;
using heat::HeadlessWindow;
using heat::Measurement;
using heat::MeasurementSheet;

// One run as a teacher makes it: the length and speed sliders' positions, and
// how it ends.
enum class Ending { ByItself, Reset, PausedForGood };
struct TeacherRun {
    int length;
    int speed;
    Ending ending = Ending::ByItself;
};

struct SheetCase {
    const char *name;
    std::vector<TeacherRun> runs;
    std::vector<Measurement> rows;
    const char *commaText;  // the body after the header, separator ","
    const char *summary;
};

// Drives `window` through `run` as the window's controls allow and adds a row
// where the run ended by itself, as the window does.
void perform(HeadlessWindow &window, MeasurementSheet &sheet, const TeacherRun &run)
{
    window.clickReset();
    window.moveLength(run.length);
    window.moveSpeed(run.speed);
    window.clickStart();
    for (int ticks = 0; window.tick(); ++ticks) {
        if (run.ending == Ending::Reset && ticks == 50) {
            window.clickReset();
            return;
        }
        if (run.ending == Ending::PausedForGood && ticks == 50) {
            window.clickPause();
            return;
        }
        // A pause in the middle changes nothing of the times.
        if (ticks == 30) {
            window.clickPause();
            window.clickPause();
        }
    }
    const auto &view = window.view();
    if (const auto row = heat::measurementOf(view.position(heat::Slider::trcS2), view.caption(Caption::lblt1),
                                             view.caption(Caption::lblt2), view.decimalSeparator()))
        sheet.add(*row);
}

class SheetFromRuns : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetFromRuns, HoldsOneRowPerLengthInOrder)
{
    const SheetCase &c = GetParam();
    HeadlessWindow window(",");
    MeasurementSheet sheet;
    for (const TeacherRun &run : c.runs)
        perform(window, sheet, run);

    EXPECT_EQ(sheet.rows(), c.rows);
    const std::string header = std::string(MeasurementSheet::kHeader) + "\n";
    EXPECT_EQ(sheet.tabSeparated(","), header + c.commaText);
    std::string pointText = c.commaText;
    for (char &ch : pointText)
        if (ch == ',')
            ch = '.';
    EXPECT_EQ(sheet.tabSeparated("."), header + pointText);
    EXPECT_EQ(sheet.summary(), c.summary);
}

const SheetCase kCases[] = {
    {"no_run", {}, {}, "", "Zatím žádné měření"},
    {"one_run", {{1000, 2}}, {{1000, 400, 2000}}, "100,00\t4,00\t20,00\t20,00\n",
     "1 měření, závislost na délce ukážou až další délky"},
    {"lesson_of_five_in_any_order",
     {{600, 2}, {200, 2}, {1000, 2}, {400, 2}, {800, 2}},
     {{200, 400, 400}, {400, 400, 800}, {600, 400, 1200}, {800, 400, 1600}, {1000, 400, 2000}},
     "20,00\t4,00\t4,00\t4,00\n40,00\t4,00\t8,00\t8,00\n60,00\t4,00\t12,00\t12,00\n"
     "80,00\t4,00\t16,00\t16,00\n100,00\t4,00\t20,00\t20,00\n",
     "5 měření, čas roste s délkou přímo úměrně"},
    {"same_length_again_replaces_its_row",
     {{500, 2}, {700, 1}, {500, 0}},
     {{500, 400, 1000}, {700, 400, 1400}},
     "50,00\t4,00\t10,00\t10,00\n70,00\t4,00\t14,00\t14,00\n", "2 měření, čas roste s délkou přímo úměrně"},
    {"odd_length_at_half_speed", {{637, 0}}, {{637, 400, 1274}}, "63,70\t4,00\t12,74\t12,74\n",
     "1 měření, závislost na délce ukážou až další délky"},
    {"reset_and_paused_runs_add_nothing",
     {{300, 2}, {900, 2, Ending::Reset}, {400, 2, Ending::PausedForGood}},
     {{300, 400, 600}},
     "30,00\t4,00\t6,00\t6,00\n", "1 měření, závislost na délce ukážou až další délky"},
};

INSTANTIATE_TEST_SUITE_P(Runs, SheetFromRuns, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Rows that do not follow the model, as a changed model or a typed-in sheet
// would give them: the sentence must say what the points show.
struct SummaryCase {
    const char *name;
    std::vector<Measurement> rows;
    const char *summary;
};

class SheetSummary : public testing::TestWithParam<SummaryCase> {};

TEST_P(SheetSummary, SaysWhatThePointsShow)
{
    MeasurementSheet sheet;
    for (const Measurement &row : GetParam().rows)
        sheet.add(row);
    EXPECT_EQ(sheet.summary(), GetParam().summary);
}

const SummaryCase kSummaries[] = {
    {"proportional_within_a_digit", {{200, 400, 401}, {400, 400, 799}}, "2 měření, čas roste s délkou přímo úměrně"},
    {"growing_not_proportional", {{200, 400, 400}, {400, 400, 1600}, {600, 400, 3600}},
     "3 měření, čas roste s délkou, ale ne přímo úměrně"},
    {"not_growing", {{200, 400, 900}, {400, 400, 800}}, "2 měření, čas s délkou neroste"},
};

INSTANTIATE_TEST_SUITE_P(Rows, SheetSummary, testing::ValuesIn(kSummaries),
                         [](const auto &info) { return std::string(info.param.name); });

struct ReadoutCase {
    const char *name;
    const char *text;
    const char *separator;
    std::optional<long long> hundredths;
};

class Readout : public testing::TestWithParam<ReadoutCase> {};

TEST_P(Readout, ReadsTheTimeShown)
{
    EXPECT_EQ(heat::readHundredths(GetParam().text, GetParam().separator), GetParam().hundredths);
}

const ReadoutCase kReadouts[] = {
    {"comma", "12,74 s", ",", 1274},
    {"point", "4.00 s", ".", 400},
    {"reset_window", "0 s", ",", 0},
    {"other_separator", "12,74 s", ".", std::nullopt},
    {"no_unit", "12,74", ",", std::nullopt},
    {"one_decimal", "12,7 s", ",", std::nullopt},
    {"not_a_number", "x,00 s", ",", std::nullopt},
    {"negative", "-1,00 s", ",", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Texts, Readout, testing::ValuesIn(kReadouts),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
