// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet's rows, their text for a spreadsheet and the sentence
// that says what they show.
#include "Sheet.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace heat {

namespace {

// The leading space belongs to the unit, so cutting this suffix off a readout leaves a bare
// number.
const std::string_view kSecondsUnit = " s";

// A row agrees with the model when its time is within one readout digit of
// the prediction: the readouts cut, they do not round.
bool agreesWithModel(const Measurement &row)
{
    // A 63.7 cm rod is 637 tenths and predicts 1274 hundredths, so 1273 and 1275 still agree while
    // 1272 does not.
    return std::llabs(row.lowerHundredths - predictedHundredths(row.lengthTenths)) <= 1;
}

} // namespace

// Works in whole numbers throughout, so no digit is lost to rounding. With no decimals the
// separator is left out too. The scale must fit a long long, which limits `decimals` to 18.
std::string fixedPoint(long long value, int decimals, std::string_view separator)
{
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The sign is taken off first because -5 / 100 is 0 and would lose it: -5 with 2 decimals must
    // give "-0.05".
    const long long magnitude = value < 0 ? -value : value;
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % scale);
        text += separator;
        // The remainder drops leading zeros, so they are put back: 1205 leaves "5", padded to "05"
        // for "12.05". A remainder is below the scale and has at most `decimals` digits, so the
        // subtraction cannot wrap.
        text += std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

std::optional<long long> readHundredths(std::string_view readout, std::string_view separator)
{
    // An empty separator would be found at position 0 of any text and leave no whole part, so it
    // is refused here.
    if (!readout.ends_with(kSecondsUnit) || separator.empty())
        return std::nullopt;
    readout.remove_suffix(kSecondsUnit.size());
    // "0 s" is what a reset window shows; every other time has two decimals.
    std::string_view whole = readout;
    std::string_view fraction;
    if (const std::size_t at = readout.find(separator); at != std::string_view::npos) {
        whole = readout.substr(0, at);
        fraction = readout.substr(at + separator.size());
        // With a single decimal, "12,7" would count as 7 hundredths instead of 70. Insisting on
        // two also means that an empty fraction further down can only come from a readout without
        // a separator.
        if (fraction.size() != 2)
            return std::nullopt;
    }
    auto number = [](std::string_view digits) -> std::optional<long long> {
        long long value = 0;
        // from_chars alone would accept a leading minus, so the digits are checked first.
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The cap keeps the later multiplication by 100 well inside a long long.
        if (error != std::errc() || end != digits.data() + digits.size() || value > 1'000'000'000'000LL)
            return std::nullopt;
        return value;
    };
    const auto seconds = number(whole);
    const auto hundredths = fraction.empty() ? std::optional<long long>(0) : number(fraction);
    if (!seconds || !hundredths)
        return std::nullopt;
    return *seconds * 100 + *hundredths;
}

std::optional<Measurement> measurementOf(int lengthTenths, std::string_view upperReadout,
                                         std::string_view lowerReadout, std::string_view separator)
{
    // Both readouts must be readable; one bad text drops the whole row rather than leaving a zero
    // in it.
    const auto upper = readHundredths(upperReadout, separator);
    const auto lower = readHundredths(lowerReadout, separator);
    if (!upper || !lower)
        return std::nullopt;
    return Measurement{lengthTenths, *upper, *lower};
}

std::size_t MeasurementSheet::add(const Measurement &row)
{
    // The binary search relies on the rows being sorted by length, and inserting at the place it
    // finds keeps them so.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row.lengthTenths,
                                     [](const Measurement &r, int length) { return r.lengthTenths < length; });
    if (at != m_rows.end() && at->lengthTenths == row.lengthTenths)
        *at = row;  // measured again: the newer run stands
    else
        m_rows.insert(at, row);
    // Inserting may move the vector's storage and invalidate `at`, so the row is looked up afresh.
    // Lengths are unique, so only one row can match.
    return static_cast<std::size_t>(std::find(m_rows.begin(), m_rows.end(), row) - m_rows.begin());
}

std::string MeasurementSheet::tabSeparated(std::string_view separator) const
{
    std::string text = kHeader;
    text += '\n';
    for (const Measurement &row : m_rows) {
        // Tenths of a centimetre become hundredths to get two decimals: 637 becomes 6370 and
        // prints as "63,70".
        text += fixedPoint(row.lengthTenths * 10LL, 2, separator) + '\t';
        text += fixedPoint(row.upperHundredths, 2, separator) + '\t';
        text += fixedPoint(row.lowerHundredths, 2, separator) + '\t';
        text += fixedPoint(predictedHundredths(row.lengthTenths), 2, separator) + '\n';
    }
    return text;
}

std::string MeasurementSheet::summary() const
{
    if (m_rows.empty())
        return "Zatím žádné měření";
    // "měření" is the same word for one, few and many.
    std::string text = std::to_string(m_rows.size()) + " měření";
    if (m_rows.size() == 1)
        return text + ", závislost na délce ukážou až další délky";
    // Looks for a neighbouring pair whose longer rod took no more time; equal times count as not
    // growing. Neighbours are enough because the rows are sorted by length.
    const bool growing = std::adjacent_find(m_rows.begin(), m_rows.end(), [](const Measurement &a, const Measurement &b) {
                             return b.lowerHundredths <= a.lowerHundredths;
                         }) == m_rows.end();
    // Agreement alone does not prove growth: lengths 200 and 201 predict 400 and 402, so two times
    // of 401 both agree yet are equal.
    if (growing && std::all_of(m_rows.begin(), m_rows.end(), agreesWithModel))
        return text + ", čas roste s délkou přímo úměrně";
    if (growing)
        return text + ", čas roste s délkou, ale ne přímo úměrně";
    return text + ", čas s délkou neroste";
}

// An empty sheet gives just the header line, which readSavedText turns back into an empty sheet.
std::string savedText(const MeasurementSheet &sheet)
{
    std::string text(kSavedTextHeader);
    text += '\n';
    for (const Measurement &row : sheet.rows()) {
        text += std::to_string(row.lengthTenths) + '\t' + std::to_string(row.upperHundredths) + '\t'
            + std::to_string(row.lowerHundredths) + '\n';
    }
    return text;
}

namespace {

// A whole number of plain digits (no sign, no spaces) from `least` to `most`.
std::optional<long long> savedNumber(std::string_view digits, long long least, long long most)
{
    // Eighteen digits always fit a long long, so the conversion cannot overflow.
    if (digits.empty() || digits.size() > 18
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

std::optional<Measurement> savedRow(std::string_view line)
{
    const std::size_t first = line.find('\t');
    const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto length = savedNumber(line.substr(0, first), form::kLengthMinimum, form::kLengthMaximum);
    const auto upper = savedNumber(line.substr(first + 1, second - first - 1), 0, kLongestSavedTime);
    // A third tab would end up in this last field and fail the digit check, so a row has exactly
    // three fields.
    const auto lower = savedNumber(line.substr(second + 1), 0, kLongestSavedTime);
    if (!length || !upper || !lower)
        return std::nullopt;
    return Measurement{static_cast<int>(*length), *upper, *lower};
}

} // namespace

std::optional<MeasurementSheet> readSavedText(std::string_view text)
{
    // Three numbers of at most 18 digits and their tabs; anything longer is
    // not a row, whatever it holds.
    constexpr std::size_t kLongestLine = 3 * 18 + 2;
    if (text.size() > kLongestSavedText)
        return std::nullopt;
    // Only one final newline is dropped. Left in place it would produce an empty last line, which
    // is not a valid row; a second one still does.
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    MeasurementSheet sheet;
    std::size_t lines = 0;
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A file mended on another system may end its lines with CR LF.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (lines == 0) {
            if (line != kSavedTextHeader)
                return std::nullopt;
        } else {
            if (lines > kMostSavedRows || line.size() > kLongestLine)
                return std::nullopt;
            const auto row = savedRow(line);
            if (!row)
                return std::nullopt;
            // Rows may come in any order, since add() sorts them in.
            sheet.add(*row);
        }
        ++lines;
        if (end == std::string_view::npos)
            return sheet;
        text.remove_prefix(end + 1);
    }
}

} // namespace heat
