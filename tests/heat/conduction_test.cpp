// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Real heat conduction against the exact solution worked out here on its
// own, in long double with far more terms than the model takes: the far end
// within 0.1 °C at every moment a run can show, the temperature along the
// rod likewise, and the time to 50 °C growing with the square of the length.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "heat/Conduction.h"

namespace {

using heat::Material;

constexpr long double kPi = std::numbers::pi_v<long double>;

// The Fourier series at position x of a rod of length L, summed until a
// term's coefficient is below 1e-12 °C (at most two million terms).
long double seriesAt(long double alpha, long double length, long double seconds, long double x)
{
    const long double tau = kPi * kPi * alpha * seconds / (4.0L * length * length);
    long double sum = 0.0L;
    for (long n = 0; n < 2'000'000; ++n) {
        const long double m = 2.0L * n + 1.0L;
        const long double coefficient = 400.0L / (m * kPi) * std::exp(-m * m * tau);
        if (coefficient < 1e-12L)
            break;
        sum += coefficient * std::sin(m * kPi * x / (2.0L * length));
    }
    return 100.0L - sum;
}

long double seriesFarEnd(long double alpha, long double length, long double seconds)
{
    return seriesAt(alpha, length, seconds, length);
}

// The time the exact far end takes to reach `celsius`, by bisection.
long double timeTo(long double celsius, long double alpha, long double length)
{
    long double low = 0.0L, high = 10.0L * length * length / alpha;
    for (int i = 0; i < 200; ++i) {
        const long double middle = (low + high) / 2.0L;
        (seriesFarEnd(alpha, length, middle) < celsius ? low : high) = middle;
    }
    return high;
}

struct Case {
    const Material *material;
    double lengthCm;
    double shareOfT50;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.material->key << ' ' << c.lengthCm << " cm at " << c.shareOfT50 << " t50";
}

class FarEnd : public testing::TestWithParam<Case> {};

TEST_P(FarEnd, AgreesWithTheSeriesWithinATenthOfADegree)
{
    const Case &c = GetParam();
    const long double alpha = c.material->diffusivity();
    const long double length = c.lengthCm / 100.0L;
    const long double seconds = c.shareOfT50 * timeTo(50.0L, alpha, length);
    const long double exact = seriesFarEnd(alpha, length, seconds);
    const double model = heat::farEndTemperature(c.material->diffusivity(), c.lengthCm / 100.0,
                                                 static_cast<double>(seconds));
    EXPECT_NEAR(model, static_cast<double>(exact), 0.1);
    // How close it really is: the figure behind the 0.1 °C.
    EXPECT_NEAR(model, static_cast<double>(exact), 1e-3);
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const Material &material : heat::kMaterials)
        for (const double length : {20.0, 37.5, 60.0, 100.0})
            for (const double share : {0.1, 0.5, 1.5})
                all.push_back({&material, length, share});
    return all;
}

INSTANTIATE_TEST_SUITE_P(MaterialsLengthsTimes, FarEnd, testing::ValuesIn(cases()), [](const auto &info) {
    const Case &c = info.param;
    std::string name = std::string(c.material->key) + "_" + std::to_string(static_cast<int>(c.lengthCm * 10))
                       + "mm_" + std::to_string(static_cast<int>(c.shareOfT50 * 100)) + "pct_t50";
    return name;
});

// Every moment of a run, from the first tick of the slowest time-lapse to
// long after the end, including where the model changes its way of summing:
// the series here needs up to millions of terms where the model takes few.
TEST(FarEndThroughARun, StaysWithinATenthOfADegreeAtEveryMoment)
{
    for (const Material &material : heat::kMaterials) {
        for (const double length : {0.2, 1.0}) {
            const double alpha = material.diffusivity();
            const double t50 = static_cast<double>(timeTo(50.0L, alpha, length));
            double worst = 0.0;
            // Geometric steps from a thousandth of a second to 3 t50.
            for (double seconds = 1e-3; seconds < 3.0 * t50; seconds *= 1.05) {
                const long double exact = seriesFarEnd(alpha, length, seconds);
                worst = std::max(worst, std::fabs(heat::farEndTemperature(alpha, length, seconds)
                                                  - static_cast<double>(exact)));
            }
            EXPECT_LT(worst, 0.1) << material.key << ' ' << length << " m";
            EXPECT_LT(worst, 0.01) << material.key << ' ' << length << " m";
        }
    }
}

TEST(FarEndThroughARun, IsColdAtStartAndRisesTowardsTheHeatedEnd)
{
    const double alpha = heat::kMaterials[0].diffusivity();
    EXPECT_EQ(heat::farEndTemperature(alpha, 0.2, 0.0), 0.0);
    double previous = 0.0;
    for (double seconds = 1.0; seconds < 3000.0; seconds += 1.0) {
        const double t = heat::farEndTemperature(alpha, 0.2, seconds);
        ASSERT_GE(t, previous) << seconds << " s";
        ASSERT_LE(t, 100.0) << seconds << " s";
        previous = t;
    }
    EXPECT_GT(previous, 99.9);
}

// The time to 50 °C grows with the square of the length: a metre takes 25
// times as long as 20 cm.  Found on the model's own far end.
TEST(TimeToFiftyDegrees, GrowsWithTheSquareOfTheLength)
{
    auto modelTimeTo50 = [](double alpha, double length) {
        double low = 0.0, high = 10.0 * length * length / alpha;
        for (int i = 0; i < 100; ++i) {
            const double middle = (low + high) / 2.0;
            (heat::farEndTemperature(alpha, length, middle) < 50.0 ? low : high) = middle;
        }
        return high;
    };
    for (const Material &material : heat::kMaterials) {
        const double alpha = material.diffusivity();
        const double ratio = modelTimeTo50(alpha, 1.0) / modelTimeTo50(alpha, 0.2);
        EXPECT_NEAR(ratio, 25.0, 0.25) << material.key;
    }
    // Copper, as the lesson quotes it: about 130 s for 20 cm, 54 min for a metre.
    const double copper = heat::materialNamed("copper")->diffusivity();
    EXPECT_NEAR(modelTimeTo50(copper, 0.2), 130.0, 2.0);
    EXPECT_NEAR(modelTimeTo50(copper, 1.0) / 60.0, 54.0, 1.0);
}

TEST(TemperaturesAlong, AgreeWithTheSeriesFromTheHeatedToTheFarEnd)
{
    for (const Material &material : heat::kMaterials) {
        const double alpha = material.diffusivity();
        const double length = 0.6;
        const double t50 = static_cast<double>(timeTo(50.0L, alpha, length));
        for (const double share : {0.001, 0.01, 0.05, 0.1, 0.5, 1.5}) {
            const double seconds = share * t50;
            const std::vector<double> along = heat::temperaturesAlong(alpha, length, seconds, 41);
            ASSERT_EQ(along.size(), 41u);
            EXPECT_EQ(along.front(), 100.0) << material.key << ' ' << share;
            EXPECT_EQ(along.back(), heat::farEndTemperature(alpha, length, seconds)) << material.key << ' ' << share;
            for (std::size_t i = 1; i < along.size(); ++i) {
                const long double x = length * static_cast<long double>(i) / 40.0L;
                EXPECT_NEAR(along[i], static_cast<double>(seriesAt(alpha, length, seconds, x)), 0.1)
                    << material.key << ' ' << share << " t50 at point " << i;
                EXPECT_LE(along[i], along[i - 1]) << "the heat falls off away from the heated end";
            }
        }
    }
}

TEST(Materials, HaveTheirCzechNamesAndDiffusivitiesInTheirOrder)
{
    EXPECT_EQ(heat::materialNamed("copper")->name, "měď");
    EXPECT_EQ(heat::materialNamed("aluminium")->name, "hliník");
    EXPECT_EQ(heat::materialNamed("iron")->name, "železo");
    EXPECT_EQ(heat::materialNamed("glass")->name, "sklo");
    EXPECT_EQ(heat::materialNamed("steel"), nullptr);
    // Copper conducts best and glass worst, by over a hundredfold.
    for (std::size_t i = 1; i < heat::kMaterials.size(); ++i)
        EXPECT_GT(heat::kMaterials[i - 1].diffusivity(), heat::kMaterials[i].diffusivity());
    EXPECT_GT(heat::kMaterials.front().diffusivity() / heat::kMaterials.back().diffusivity(), 100.0);
    EXPECT_NEAR(heat::materialNamed("copper")->diffusivity(), 1.17e-4, 0.01e-4);
}

} // namespace
