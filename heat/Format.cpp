// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed-point readout text, rounding half away from zero on an 18-digit expansion.
#include "Format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace heat {

namespace {

constexpr int kSignificantDigits = 18;

// The readouts change a hundred times a second, and the decimal expansion
// costs more than the rest of a tick.  Taking the value to 18 significant
// digits moves it by less than 5e-18 of itself: where the value scaled to
// its last decimal place is below 1e9 and its fraction is not within 1e-6
// of a half, that cannot change which way it rounds, and whole-number
// arithmetic gives the same text.  Elsewhere it returns false.
bool formatQuickly(Extended value, int decimals, std::string_view separator, std::string &text)
{
    constexpr std::array<std::uint64_t, 7> kScales{1, 10, 100, 1'000, 10'000, 100'000, 1'000'000};
    if (decimals >= static_cast<int>(kScales.size()) || !std::isfinite(value))
        return false;
    const std::uint64_t scale = kScales[static_cast<std::size_t>(decimals)];
    const Extended scaled = std::fabs(value) * static_cast<Extended>(scale);
    if (!(scaled < 1e9L))
        return false;
    const Extended whole = std::floor(scaled);
    const Extended fraction = scaled - whole;
    if (std::fabs(fraction - 0.5L) < 1e-6L)
        return false;
    const std::uint64_t rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);

    char buffer[32];
    char *end = buffer;
    if (value < 0 && rounded != 0)
        *end++ = '-';
    end = std::to_chars(end, buffer + sizeof buffer, rounded / scale).ptr;
    text.assign(buffer, end);
    if (decimals > 0) {
        text += separator;
        const auto fractionDigits = std::to_chars(buffer, buffer + sizeof buffer, rounded % scale).ptr - buffer;
        text.append(static_cast<std::size_t>(decimals - fractionDigits), '0');
        text.append(buffer, static_cast<std::size_t>(fractionDigits));
    }
    return true;
}

} // namespace

std::string formatFixed(Extended value, int decimals, std::string_view separator)
{
    std::string text;
    if (formatQuickly(value, std::max(decimals, 0), separator, text))
        return text;
    return detail::formatFixedByDigits(value, decimals, separator);
}

std::string formatCelsius(double celsius, std::string_view separator)
{
    return formatFixed(celsius, 1, separator) + " °C";
}

std::string formatSimulatedTime(double seconds)
{
    // Whole seconds in a 64-bit count: glass a metre long takes days.
    const long long whole = std::isfinite(seconds) && seconds > 0.0
                                ? static_cast<long long>(std::min(std::floor(seconds), 1e15))
                                : 0;
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    std::string text = "čas ";
    if (hours > 0)
        text += std::to_string(hours) + " h ";
    if (hours > 0 || minutes > 0)
        text += std::to_string(minutes) + " min ";
    return text + std::to_string(whole % 60) + " s";
}

std::string formatTimeLapse(int factor)
{
    return "zrychleno " + std::to_string(factor) + "×";
}

namespace detail {

std::string formatFixedByDigits(Extended value, int decimals, std::string_view separator)
{
    if (decimals < 0)
        decimals = 0;
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    // "d.ddddddddddddddddde+XX": 18 significant digits, rounded to nearest.
    // to_chars, not printf: once the window has set the C library's locale
    // from the user's, printf writes that locale's decimal comma.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                       kSignificantDigits - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));

    std::size_t at = 0;
    const bool negative = scientific[at] == '-';
    if (negative)
        ++at;
    std::string digits;
    for (; scientific[at] != 'e'; ++at)
        if (scientific[at] != '.')
            digits += scientific[at];
    int exponent = 0;
    const char *exponentStart = scientific.data() + at + 1;
    if (*exponentStart == '+')
        ++exponentStart;
    std::from_chars(exponentStart, scientific.data() + scientific.size(), exponent);

    // The number is 0.digits * 10^integerDigits; keep integerDigits + decimals digits.
    int integerDigits = exponent + 1;
    const int keep = integerDigits + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
                digits[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++integerDigits;
            }
        }
    }

    // Lay the kept digits out around the decimal separator.
    auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)]
                                                                      : '0';
    };
    std::string integerPart(static_cast<std::size_t>(std::max(integerDigits, 1)), '0');
    for (int i = 0; i < integerDigits; ++i)
        integerPart[static_cast<std::size_t>(i)] = digitAt(i);
    std::string fraction(static_cast<std::size_t>(decimals), '0');
    for (int i = 0; i < decimals; ++i)
        fraction[static_cast<std::size_t>(i)] = digitAt(integerDigits + i);

    const bool allZero = integerPart.find_first_not_of('0') == std::string::npos
                         && fraction.find_first_not_of('0') == std::string::npos;
    std::string text;
    if (negative && !allZero)
        text += '-';
    text += integerPart;
    if (decimals > 0) {
        text += separator;
        text += fraction;
    }
    return text;
}

} // namespace detail

} // namespace heat
