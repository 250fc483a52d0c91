// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet ("Měření"): one row for every run that reached its end
// by itself, holding the lower rod's length and both rods' heating times as
// the readouts showed them.  The class plots the rows against the line the
// model predicts, t = 0,2 s/cm · L, and copies them into a spreadsheet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heat/Form.h"

namespace heat {

// Lengths in tenths of a centimetre (the length slider's positions), times in
// hundredths of a second (the readouts' last digit): whole numbers, so that a
// row holds exactly what the class saw on the screen.
struct Measurement {
    int lengthTenths = 0;
    long long upperHundredths = 0;
    long long lowerHundredths = 0;

    friend bool operator==(const Measurement &, const Measurement &) = default;
};

// The heating time the model predicts for a rod `lengthTenths` long: 0,2 s
// for every centimetre, in hundredths of a second.
constexpr long long predictedHundredths(int lengthTenths)
{
    return 2LL * lengthTenths;
}

// The number a time readout shows ("12,74 s" with separator ","), in
// hundredths of a second; nothing if the text is not such a readout.
std::optional<long long> readHundredths(std::string_view readout, std::string_view separator);

// The row a run that has just ended adds: the length slider's position and
// the texts of both time readouts.  Nothing if a readout cannot be read.
std::optional<Measurement> measurementOf(int lengthTenths, std::string_view upperReadout,
                                         std::string_view lowerReadout, std::string_view separator);

class MeasurementSheet {
public:
    // Adds `row`, or replaces the row of the same length: one row a length,
    // ordered by length.  Returns the row's index.
    std::size_t add(const Measurement &row);
    void clear() { m_rows.clear(); }

    const std::vector<Measurement> &rows() const { return m_rows; }
    bool empty() const { return m_rows.empty(); }

    // The rows as tab-separated text, one line each ending in a newline,
    // after a header line: a spreadsheet pastes it into columns.  Numbers
    // carry `separator` as the decimal separator and no unit, so that a
    // spreadsheet in the same locale reads them as numbers.
    std::string tabSeparated(std::string_view separator) const;

    // One sentence a screen reader speaks for the plot: how many rows, and
    // how the lower rod's time grows with its length.
    std::string summary() const;

    // The header names every column with its unit in Czech, as the window
    // does: the pasted columns read on their own, and a chart made from them
    // takes its series' names from it.  Units stay out of the numbers so
    // that a spreadsheet reads those as numbers.
    static constexpr const char *kHeader
        = "Délka dolní tyče (cm)\tČas ohřevu horní tyče (s)\tČas ohřevu dolní tyče (s)\t"
          "Předpověď t = 0,2 s/cm · L (s)";

private:
    std::vector<Measurement> m_rows;
};

// The sheet as the program keeps it between lessons, a text a person can
// read and mend:
//
//     rodheat-mereni 1
//     200→400→400
//     637→400→1274
//
// a line naming the format and its version, then a row a line: the length
// in tenths of a centimetre and both times in hundredths of a second, the
// whole numbers a row holds, separated by tabs (the arrows above).  No
// decimal separator, so that the file reads the same in every language.
std::string savedText(const MeasurementSheet &sheet);

// The sheet a saved text holds.  The text comes from a file anyone may have
// changed: anything but a well-formed text of this version (a line too long,
// a number out of range, more rows than the slider has positions, more than
// kLongestSavedText bytes) is nothing, never a part of it.  A length given
// twice keeps its later row, as a run measured again does.
std::optional<MeasurementSheet> readSavedText(std::string_view text);

inline constexpr std::string_view kSavedTextHeader = "rodheat-mereni 1";
// The program writes at most a row per position of the length slider.
inline constexpr std::size_t kMostSavedRows = form::kLengthMaximum - form::kLengthMinimum + 1;
inline constexpr std::size_t kLongestSavedText = 1 << 20;
// A run lasts seconds; a time over a day is not one the window showed.
inline constexpr long long kLongestSavedTime = 24LL * 3600 * 100;

// `value` hundredths (or tenths with `decimals` 1) as text with exactly
// `decimals` decimals and `separator` between: 1274 with 2 gives "12,74".
std::string fixedPoint(long long value, int decimals, std::string_view separator);

} // namespace heat
