// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The readout formatting rule on its hard cases: halves, values whose binary
// form lies just below a half, carries, zero, and both separators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "heat/Format.h"

namespace {

using heat::Extended;
using heat::formatFixed;

struct FormatCase {
    const char *name;
    Extended value;
    int decimals;
    const char *separator;
    const char *expected;
};

class FormatFixed : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixed, RendersTheReadout)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(formatFixed(c.value, c.decimals, c.separator), c.expected);
}

const FormatCase kCases[] = {
    {"half_rounds_up", 0.5L, 0, ",", "1"},
    {"one_and_a_half_hundredths", 0.01L * 1.5L, 2, ",", "0,02"},
    {"extended_0_015", 0.015L, 2, ",", "0,02"},
    // The float nearest 0.015 is 0.01499999966..: its first dropped digit is 4.
    {"float_0_015_lies_below_half", static_cast<Extended>(0.015f), 2, ",", "0,01"},
    // 2.675 as a double is 2.67499999999999982..., as an extended 2.67500000000000000004...
    {"double_2_675_lies_below_half", static_cast<Extended>(2.675), 2, ",", "2,67"},
    {"extended_2_675", 2.675L, 2, ",", "2,68"},
    // Just below a half in binary, but a half at 18 significant digits.
    {"one_ulp_below_half", std::nextafter(0.5L, 0.0L), 0, ",", "1"},
    {"clearly_below_half", 0.4999L, 0, ",", "0"},
    {"carry_into_new_digit", 9.995L, 2, ",", "10,00"},
    {"carry_to_hundred", 99.5L, 0, ",", "100"},
    {"hundred", 100.0L, 0, ",", "100"},
    {"hundred_with_decimals", 100.0L, 2, ",", "100,00"},
    {"zero", 0.0L, 0, ",", "0"},
    {"zero_with_decimals", 0.0L, 2, ",", "0,00"},
    {"tiny_is_zero", 0.0004L, 2, ",", "0,00"},
    {"tiny_rounds_to_last_place", 0.006L, 2, ",", "0,01"},
    {"full_stop", 12.74L, 2, ".", "12.74"},
    {"comma", 12.74L, 2, ",", "12,74"},
    {"no_thousands_separator", 1234.5678L, 2, ",", "1234,57"},
    {"negative_half_away_from_zero", -0.5L, 0, ",", "-1"},
    {"negative_rounding_to_zero_has_no_sign", -0.001L, 2, ",", "0,00"},
    {"length_from_slider", 637 * 0.1L, 2, ",", "63,70"},
    {"multi_byte_separator", 1.5L, 1, "٫", "1٫5"},
};

INSTANTIATE_TEST_SUITE_P(Readouts, FormatFixed, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The shortcut for values far from a rounding half gives what the digit by
// digit rule gives: on every place value and half of the readouts' range,
// the values a step of the last bit either side, values a float holds,
// random values, and the edges where the shortcut hands over.
TEST(FormatFixedShortcut, AgreesWithTheDigitByDigitRule)
{
    std::vector<Extended> values;
    auto around = [&](Extended value) {
        values.push_back(value);
        values.push_back(std::nextafter(value, -INFINITY));
        values.push_back(std::nextafter(value, INFINITY));
        values.push_back(static_cast<Extended>(static_cast<float>(value)));
        values.push_back(static_cast<Extended>(static_cast<double>(value)));
    };
    for (int step = -2000; step <= 20000; ++step) {
        around(step * 0.01L);
        around(step * 0.01L + 0.005L);
        around(step * 0.5L);
        around(step * 0.1L);
    }
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> spread(-1e4, 1e4);
    for (int i = 0; i < 50000; ++i)
        around(static_cast<Extended>(spread(random)) + static_cast<Extended>(spread(random)) * 1e-12L);
    for (const Extended edge : {1e9L, 1e7L, 1e6L, 999999999.5L, 9999999.995L, 1e-30L, 0.0L, -0.0L, 1e30L})
        around(edge);

    int mismatches = 0;
    for (const Extended value : values) {
        for (const int decimals : {0, 1, 2, 3, 6, 7}) {
            const std::string quick = heat::formatFixed(value, decimals, ",");
            const std::string exact = heat::detail::formatFixedByDigits(value, decimals, ",");
            if (quick != exact && ++mismatches <= 10) {
                char shown[64];
                std::snprintf(shown, sizeof shown, "%.21Lg", value);
                ADD_FAILURE() << shown << " with " << decimals << " decimals: " << quick << ", digit by digit "
                              << exact;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << values.size() * 6 << " texts";
}

} // namespace

namespace {

// The readouts of real conduction, in the window's decimal style.
TEST(RealReadouts, FarEndTemperatureHasOneDecimalInTheGivenStyle)
{
    const struct {
        double celsius;
        const char *separator;
        const char *expected;
    } cases[] = {
        {45.3, ",", "45,3 °C"},
        {45.3, ".", "45.3 °C"},
        {0.0, ",", "0,0 °C"},
        {0.04, ",", "0,0 °C"},
        {49.96, ",", "50,0 °C"},  // a carry into the whole degrees
        {99.99, ",", "100,0 °C"},
        {100.0, "٫", "100٫0 °C"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(heat::formatCelsius(c.celsius, c.separator), c.expected) << c.celsius;
}

TEST(RealReadouts, SimulatedTimeCountsWholeSecondsMinutesAndHours)
{
    const struct {
        double seconds;
        const char *expected;
    } cases[] = {
        {0.0, "čas 0 s"},
        {0.9, "čas 0 s"},  // a clock shows a second once it has passed
        {59.99, "čas 59 s"},
        {60.0, "čas 1 min 0 s"},
        {130.4, "čas 2 min 10 s"},
        {3258.7, "čas 54 min 18 s"},
        {3600.0, "čas 1 h 0 min 0 s"},
        {20'300.0, "čas 5 h 38 min 20 s"},
        {507'000.0, "čas 140 h 50 min 0 s"},  // glass a metre long takes days
        {-1.0, "čas 0 s"},
        {std::nan(""), "čas 0 s"},
        {1e300, "čas 277777777777 h 46 min 40 s"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(heat::formatSimulatedTime(c.seconds), c.expected) << c.seconds;
}

TEST(RealReadouts, TimeLapseNamesItsFactor)
{
    EXPECT_EQ(heat::formatTimeLapse(10), "zrychleno 10×");
    EXPECT_EQ(heat::formatTimeLapse(1000), "zrychleno 1000×");
}

} // namespace
