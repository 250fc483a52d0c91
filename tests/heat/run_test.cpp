// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole runs tick by tick: the readouts and bar widths a class sees at the
// ticks where the rods arrive, with the extended-precision arithmetic.
#include <gtest/gtest.h>

#include "heat/Extended.h"
#include "heat/HeadlessWindow.h"

namespace {

using heat::Caption;
using heat::HeadlessWindow;
using heat::Shape;
using heat::Switch;

struct RunCase {
    const char *name;
    int speed;     // speed slider position: 0 half, 1 normal, 2 ten-fold
    int length;    // length slider position, tenths of a centimetre
    int ticks;
    float simTime;
    const char *upperTemperature;
    const char *upperTime;
    int upperBar;
    const char *lowerTemperature;
    const char *lowerTime;
    int lowerBar;
    bool running;
};

class Run : public testing::TestWithParam<RunCase> {};

TEST_P(Run, ShowsTheReadoutsAtTheTick)
{
    if (!heat::kExtendedIsX87)
        GTEST_SKIP() << "the digits below are those of 80-bit extended arithmetic";
    const RunCase &c = GetParam();
    HeadlessWindow window(",");
    window.moveSpeed(c.speed);
    window.moveLength(c.length);
    window.clickStart();
    for (int i = 0; i < c.ticks; ++i)
        ASSERT_TRUE(window.tick()) << "the run ended early, at tick " << i;

    const auto &view = window.view();
    EXPECT_EQ(window.clock().SimTime, c.simTime);
    EXPECT_EQ(view.caption(Caption::lblHT), c.upperTemperature);
    EXPECT_EQ(view.caption(Caption::lblt1), c.upperTime);
    EXPECT_EQ(view.width(Shape::Teplo1), c.upperBar);
    EXPECT_EQ(view.caption(Caption::lblDT), c.lowerTemperature);
    EXPECT_EQ(view.caption(Caption::lblt2), c.lowerTime);
    EXPECT_EQ(view.width(Shape::Teplo2), c.lowerBar);
    EXPECT_EQ(view.enabled(Switch::Timer1), c.running);
    EXPECT_EQ(view.enabled(Switch::Button2), c.running);
    EXPECT_EQ(view.enabled(Switch::trcS2), !c.running);
}

const RunCase kRuns[] = {
    // Normal speed, lower rod 100 cm.
    {"normal_100cm_first_tick", 1, 1000, 1, 1, "0 °C", "0,01 s", 0, "0 °C", "0,01 s", 0, true},
    {"normal_100cm_half_degree_rounds_up", 1, 1000, 2, 2, "1 °C", "0,02 s", 0, "0 °C", "0,02 s", 0, true},
    {"normal_100cm_bars_one_pixel", 1, 1000, 4, 4, "1 °C", "0,04 s", 1, "0 °C", "0,04 s", 1, true},
    {"normal_100cm_upper_arrives_exactly", 1, 1000, 400, 400, "100 °C", "4,00 s", 119, "20 °C", "4,00 s", 118,
     true},
    {"normal_100cm_upper_frozen", 1, 1000, 401, 401, "100 °C", "4,00 s", 119, "20 °C", "4,01 s", 118, true},
    {"normal_100cm_upper_still_frozen", 1, 1000, 1500, 1500, "100 °C", "4,00 s", 119, "75 °C", "15,00 s", 444,
     true},
    {"normal_100cm_lower_nearly_there", 1, 1000, 1999, 1999, "100 °C", "4,00 s", 119, "100 °C", "19,99 s", 592,
     true},
    {"normal_100cm_completes", 1, 1000, 2000, 2000, "100 °C", "4,00 s", 119, "100 °C", "20,00 s", 593, false},
    // Half speed, lower rod 20 cm: both reach exactly 100.0 through the ordinary branch.
    {"half_20cm_one_hundredth", 0, 200, 2, 1, "0 °C", "0,01 s", 0, "0 °C", "0,01 s", 0, true},
    {"half_20cm_rounds_half_hundredth_up", 0, 200, 3, 1.5f, "0 °C", "0,02 s", 0, "0 °C", "0,02 s", 0, true},
    {"half_20cm_completes_at_exactly_100", 0, 200, 800, 400, "100 °C", "4,00 s", 119, "100 °C", "4,00 s", 118,
     false},
    // Ten-fold speed, lower rod 63.7 cm: 99.69 shows as 100 °C, then the arrival time freezes.
    {"tenfold_637_below_100_reads_100", 2, 637, 127, 1270, "100 °C", "4,00 s", 119, "100 °C", "12,70 s", 375,
     true},
    {"tenfold_637_completes_frozen", 2, 637, 128, 1280, "100 °C", "4,00 s", 119, "100 °C", "12,74 s", 377, false},
};

INSTANTIATE_TEST_SUITE_P(Ticks, Run, testing::ValuesIn(kRuns),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RunSeparator, FullStopLocaleShowsTheSameRunsWithAFullStop)
{
    struct {
        int speed, length, ticks;
        const char *lowerTime, *lengthText;
    } runs[] = {
        {1, 1000, 400, "4.00 s", "100.00"},
        {1, 1000, 2000, "20.00 s", "100.00"},
        {2, 637, 128, "12.74 s", "63.70"},
    };
    for (const auto &run : runs) {
        HeadlessWindow window(".");
        window.moveSpeed(run.speed);
        window.moveLength(run.length);
        window.clickStart();
        for (int i = 0; i < run.ticks; ++i)
            window.tick();
        EXPECT_EQ(window.view().caption(Caption::lblt2), run.lowerTime);
        EXPECT_EQ(window.view().caption(Caption::lblNazev2), run.lengthText);
        EXPECT_EQ(window.view().caption(Caption::Label8), std::string(run.lengthText) + " cm");
    }
}

// For every length and speed, the run ends on the tick on which the lower rod
// arrives: both bars full and both rods reading 100 °C then, the lower bar
// short of full on the tick before.
TEST(RunCompletion, EndsOnTheTickTheLowerRodArrives)
{
    for (int speed = 0; speed <= 2; ++speed) {
        const int stride = speed == 2 ? 1 : 7;  // the slow speeds take up to 4000 ticks a run
        for (int length = 200; length <= 1000; length += stride) {
            HeadlessWindow window(",");
            window.moveSpeed(speed);
            window.moveLength(length);
            window.clickStart();
            const auto &view = window.view();
            const int rodWidth = view.width(Shape::Shape2);
            int lowerBarBefore = -1;
            int ticks = 0;
            while (view.enabled(Switch::Timer1)) {
                lowerBarBefore = view.width(Shape::Teplo2);
                window.tick();
                ASSERT_LT(++ticks, 5000) << "speed " << speed << ", length " << length;
            }
            SCOPED_TRACE(testing::Message() << "speed " << speed << ", length " << length);
            EXPECT_LT(lowerBarBefore, rodWidth);
            EXPECT_EQ(view.width(Shape::Teplo2), rodWidth);
            EXPECT_EQ(view.width(Shape::Teplo1), 119);
            EXPECT_EQ(view.caption(Caption::lblDT), "100 °C");
            EXPECT_EQ(view.caption(Caption::lblHT), "100 °C");
            EXPECT_FALSE(view.enabled(Switch::Button2));
            EXPECT_TRUE(view.enabled(Switch::trcS2));
        }
    }
}

} // namespace
