// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How every number on screen becomes text.
#pragma once

#include <string>
#include <string_view>

#include "Extended.h"

namespace heat {

// Fixed-point text of `value` with exactly `decimals` decimals and no thousands
// separator.  The value is first taken to 18 significant digits (rounded to
// nearest); that decimal expansion is then cut to `decimals` places, rounding
// up in magnitude when the first dropped digit is 5 or more.  So 0.5 with no
// decimals gives "1" and 0.01 * 1.5 with two gives "0,02" (comma separator).
std::string formatFixed(Extended value, int decimals, std::string_view separator);

// The readouts of real conduction.  A far end's temperature with one decimal,
// "45,3 °C" (comma separator).
std::string formatCelsius(double celsius, std::string_view separator);

// Simulated time since Start in whole seconds, cut, not rounded, as a clock
// shows it: "čas 0 s", "čas 59 s", "čas 54 min 18 s", "čas 5 h 38 min 0 s".
std::string formatSimulatedTime(double seconds);

// How much faster than real time a run goes: "zrychleno 100×".
std::string formatTimeLapse(int factor);

namespace detail {

// The same rule worked out digit by digit on the 18-digit expansion, for any
// value; formatFixed takes a shortcut where that cannot give other digits.
std::string formatFixedByDigits(Extended value, int decimals, std::string_view separator);

} // namespace detail

} // namespace heat
