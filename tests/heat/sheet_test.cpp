// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet driven by the real run control: which runs make rows,
// a length measured again replacing its row, the order, the text a
// spreadsheet pastes in both separators, the sentence for the plot, and the
// text the sheet is kept in between lessons, read back from a file anyone may
// have changed.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "heat/HeadlessWindow.h"
#include "heat/Sheet.h"

namespace heat {
// A row in a failure reads as its numbers.
void PrintTo(const Measurement &row, std::ostream *out)
{
    *out << "{" << row.lengthTenths << ", " << row.upperHundredths << ", " << row.lowerHundredths << "}";
}
} // namespace heat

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
// would give them, fed in directly: the rows kept, and the sentence must say
// what the points show.
struct SummaryCase {
    const char *name;
    std::vector<Measurement> added;
    std::vector<Measurement> kept;
    const char *summary;
};

class SheetSummary : public testing::TestWithParam<SummaryCase> {};

TEST_P(SheetSummary, SaysWhatThePointsShow)
{
    MeasurementSheet sheet;
    for (const Measurement &row : GetParam().added)
        sheet.add(row);
    EXPECT_EQ(sheet.rows(), GetParam().kept);
    EXPECT_EQ(sheet.summary(), GetParam().summary);
}

const SummaryCase kSummaries[] = {
    {"proportional_within_a_digit", {{200, 400, 401}, {400, 400, 799}}, {{200, 400, 401}, {400, 400, 799}},
     "2 měření, čas roste s délkou přímo úměrně"},
    {"growing_not_proportional", {{200, 400, 400}, {400, 400, 1600}, {600, 400, 3600}},
     {{200, 400, 400}, {400, 400, 1600}, {600, 400, 3600}}, "3 měření, čas roste s délkou, ale ne přímo úměrně"},
    {"not_growing", {{200, 400, 900}, {400, 400, 800}}, {{200, 400, 900}, {400, 400, 800}},
     "2 měření, čas s délkou neroste"},
    // The first 20 cm run was off; measured again, its newer row stands.
    {"newer_row_of_a_length_stands", {{200, 410, 900}, {400, 400, 800}, {200, 400, 400}},
     {{200, 400, 400}, {400, 400, 800}}, "2 měření, čas roste s délkou přímo úměrně"},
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

// The sheet kept between lessons: what is written reads back as the same rows.
TEST(SavedSheet, ReadsBackExactlyWhatWasWritten)
{
    MeasurementSheet sheet;
    for (const Measurement &row : {Measurement{637, 400, 1274}, Measurement{200, 400, 400},
                                   Measurement{1000, 0, heat::kLongestSavedTime}})
        sheet.add(row);
    const std::string text = heat::savedText(sheet);
    EXPECT_EQ(text, "rodheat-mereni 1\n200\t400\t400\n637\t400\t1274\n1000\t0\t8640000\n");
    const auto read = heat::readSavedText(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows(), sheet.rows());
    EXPECT_EQ(heat::savedText(*read), text);

    const auto empty = heat::readSavedText(heat::savedText(MeasurementSheet()));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// The file may have been changed by anyone: a text is either read whole or
// not at all.
struct SavedTextCase {
    const char *name;
    std::string text;
    std::optional<std::vector<Measurement>> rows;  // nothing: unreadable
};

class SavedText : public testing::TestWithParam<SavedTextCase> {};

TEST_P(SavedText, IsReadWholeOrNotAtAll)
{
    const auto sheet = heat::readSavedText(GetParam().text);
    ASSERT_EQ(sheet.has_value(), GetParam().rows.has_value());
    if (sheet) {
        EXPECT_EQ(sheet->rows(), *GetParam().rows);
    }
}

// `count` rows of lengths from 200 up, each a line.
std::string manyRows(int count, int length = 200)
{
    std::string text = "rodheat-mereni 1\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(length + i % 801) + "\t400\t800\n";
    return text;
}

using Rows = std::vector<Measurement>;

const SavedTextCase kSavedTexts[] = {
    {"header_only", "rodheat-mereni 1\n", Rows{}},
    {"no_last_newline", "rodheat-mereni 1\n300\t400\t600", Rows{{300, 400, 600}}},
    {"lines_ended_by_cr_lf", "rodheat-mereni 1\r\n300\t400\t600\r\n", Rows{{300, 400, 600}}},
    {"out_of_order_sorted", "rodheat-mereni 1\n900\t400\t1800\n300\t400\t600\n",
     Rows{{300, 400, 600}, {900, 400, 1800}}},
    {"length_twice_later_stands", "rodheat-mereni 1\n300\t400\t999\n500\t400\t1000\n300\t400\t600\n",
     Rows{{300, 400, 600}, {500, 400, 1000}}},
    {"slider_ends", "rodheat-mereni 1\n200\t400\t400\n1000\t400\t2000\n", Rows{{200, 400, 400}, {1000, 400, 2000}}},
    {"empty_file", "", std::nullopt},
    {"other_format", "Délka\tHorní\tDolní\n300\t400\t600\n", std::nullopt},
    {"newer_version", "rodheat-mereni 2\n300\t400\t600\n", std::nullopt},
    {"header_with_space_after", "rodheat-mereni 1 \n", std::nullopt},
    {"length_below_slider", "rodheat-mereni 1\n199\t400\t398\n", std::nullopt},
    {"length_above_slider", "rodheat-mereni 1\n1001\t400\t2002\n", std::nullopt},
    {"negative_time", "rodheat-mereni 1\n300\t-400\t600\n", std::nullopt},
    {"plus_sign", "rodheat-mereni 1\n300\t+400\t600\n", std::nullopt},
    {"time_of_a_day", "rodheat-mereni 1\n300\t400\t8640001\n", std::nullopt},
    {"time_past_long_long", "rodheat-mereni 1\n300\t400\t99999999999999999999\n", std::nullopt},
    {"decimal_comma", "rodheat-mereni 1\n300\t4,00\t6,00\n", std::nullopt},
    {"two_numbers", "rodheat-mereni 1\n300\t400\n", std::nullopt},
    {"four_numbers", "rodheat-mereni 1\n300\t400\t600\t600\n", std::nullopt},
    {"spaces_not_tabs", "rodheat-mereni 1\n300 400 600\n", std::nullopt},
    {"blank_line", "rodheat-mereni 1\n300\t400\t600\n\n", std::nullopt},
    {"nul_in_a_number", std::string("rodheat-mereni 1\n300\t4\0" "0\t600\n", 29), std::nullopt},
    {"overlong_line", "rodheat-mereni 1\n300\t400\t" + std::string(100, '0') + "600\n", std::nullopt},
    {"a_row_too_many", manyRows(802), std::nullopt},
    {"larger_than_a_mebibyte", "rodheat-mereni 1\n300\t400\t600\n" + std::string(1 << 20, '\n'), std::nullopt},
    {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Files, SavedText, testing::ValuesIn(kSavedTexts),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SavedSheet, HoldsARowForEverySliderPosition)
{
    const auto sheet = heat::readSavedText(manyRows(801));
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->rows().size(), 801u);
    EXPECT_EQ(sheet->rows().front().lengthTenths, 200);
    EXPECT_EQ(sheet->rows().back().lengthTenths, 1000);
}

} // namespace
