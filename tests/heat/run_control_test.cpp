// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The run control as a table of the user's actions and what the window then
// shows: which controls are enabled, what the Pause button says, the bars.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "heat/HeadlessWindow.h"

namespace {

using heat::Caption;
using heat::HeadlessWindow;
using heat::Shape;
using heat::Switch;

// Plays a script of actions: "start", "pause", "reset", "tick N",
// "length N", "speed N", separated by commas.
void play(HeadlessWindow &window, const std::string &script)
{
    // The script is cut at commas first and at blanks second, so "start,tick 300" gives two
    // actions. An empty script gives none, which is how a row looks at the window as it was
    // created.
    std::istringstream actions(script);
    std::string action;
    while (std::getline(actions, action, ',')) {
        std::istringstream words(action);
        std::string verb;
        // The count for a verb that carries none: in "start" the first read reaches the end of the
        // text, the second then fails before it touches n, and n stays 1. A bare "tick" would thus
        // tick once.
        int n = 1;
        words >> verb >> n;
        // A verb that matches no branch ends in FAIL, which returns from play only. The caller
        // goes on to its own checks, so a misspelt action can bring further failures after the
        // first.
        if (verb == "start")
            window.clickStart();
        else if (verb == "pause")
            window.clickPause();
        else if (verb == "reset")
            window.clickReset();
        else if (verb == "tick")
            for (int i = 0; i < n; ++i)
                window.tick();
        else if (verb == "length")
            window.moveLength(n);
        else if (verb == "speed")
            window.moveSpeed(n);
        else
            FAIL() << "unknown action " << verb;
    }
}

// One row of the table. The rows use designated initializers, which must follow the order of these
// fields, so a new field has to go where the rows can name it in turn. A field with a default may
// be left out; a bool or number without one would silently become false or 0.
struct StateCase {
    const char *name;
    const char *actions;
    const char *separator = ",";
    // Together with pauseEnabled this tells the states apart: both true is running, timer off with
    // Pause enabled is paused, and both false is idle or finished.
    bool timer;
    bool pauseEnabled;
    // "Pokračovat" goes with the paused state alone; the rows for idle, running and finished
    // expect "Pauza".
    const char *pauseCaption;
    // The opposite of pauseEnabled in each row: the length is locked from Start until the run
    // finishes or is reset, and a move in between changes neither the label nor the rod.
    bool lengthEnabled;
    // Pixels, with 119 for the full rod, reached at time 400. Fractions are dropped: at time 300
    // the width is 119 * 300 / 400 = 89.25, so 89.
    int upperBar;
    // Pixels, full at the width of the lower rod. At 100 cm that is 593 at time 2000, so time 300
    // gives 593 * 300 / 2000 = 88.95, shown as 88, and time 301 gives 89.
    int lowerBar;
    // Hundredths of a second, as the readouts show: 300 goes with "3,00 s". A tick adds 0.5, 1 or
    // 10 by the speed slider, so 100 normal ticks and one ten-fold tick make 110.
    float simTime;
    // Only where the row is about them:
    const char *upperTemperature = nullptr;
    const char *lowerTime = nullptr;
    // The slider counts tenths of a centimetre, so 637 reads "63,70 cm". Positions below 200 are
    // raised to it: 5 reads "20,00 cm".
    const char *length = nullptr;  // Label8
    // Width of the rod in pixels, 593 for 100 cm with the fraction dropped: 50 cm is 296.5, so
    // 296. It is an optional because an int has no null to mark a row that doesn't check it.
    std::optional<int> lowerRod = std::nullopt;
    const char *upperRodLength = nullptr;  // lblNazev1
    const char *lowerRodLength = nullptr;  // lblNazev2
};

class RunState : public testing::TestWithParam<StateCase> {};

// Each row gets a window of its own, so no state passes from one row to the next and their order
// doesn't matter.
TEST_P(RunState, FollowsTheActions)
{
    const StateCase &c = GetParam();
    // The separator goes in at construction because the first captions, such as "100,00", are
    // already written with it.
    HeadlessWindow window(c.separator);
    play(window, c.actions);
    const auto &view = window.view();
    EXPECT_EQ(view.enabled(Switch::Timer1), c.timer);
    EXPECT_EQ(view.enabled(Switch::Button2), c.pauseEnabled);
    EXPECT_EQ(view.caption(Caption::Button2), c.pauseCaption);
    EXPECT_EQ(view.enabled(Switch::trcS2), c.lengthEnabled);
    EXPECT_EQ(view.width(Shape::Teplo1), c.upperBar);
    EXPECT_EQ(view.width(Shape::Teplo2), c.lowerBar);
    // Exact equality holds for these floats: the steps 0.5, 1 and 10 and their sums here are all
    // represented without rounding.
    EXPECT_EQ(window.clock().SimTime, c.simTime);
    // Null means that the row says nothing about this caption, so it is skipped and not compared;
    // the optional fields below work alike.
    if (c.upperTemperature) {
        EXPECT_EQ(view.caption(Caption::lblHT), c.upperTemperature);
    }
    if (c.lowerTime) {
        EXPECT_EQ(view.caption(Caption::lblt2), c.lowerTime);
    }
    if (c.length) {
        EXPECT_EQ(view.caption(Caption::Label8), c.length);
    }
    if (c.lowerRod) {
        EXPECT_EQ(view.width(Shape::Shape2), *c.lowerRod);
    }
    if (c.upperRodLength) {
        EXPECT_EQ(view.caption(Caption::lblNazev1), c.upperRodLength);
    }
    if (c.lowerRodLength) {
        EXPECT_EQ(view.caption(Caption::lblNazev2), c.lowerRodLength);
    }
}

// Start puts the clock at 0 but leaves the bars alone: after "start,tick 300,start" they are still
// 89 and 88, and the next tick redraws them from time 1, where 119 / 400 and 593 / 2000 both drop
// to 0. That is also why the 1-pixel bars of a reset vanish on the first tick. Moving the length
// after a finished run empties the bars but keeps the time and the readouts.
const StateCase kStates[] = {
    {.name = "idle_after_start_up", .actions = "",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 0, .lowerBar = 0, .simTime = 0,
     .upperTemperature = "0 °C", .lowerTime = "0 s", .length = "100,00 cm", .lowerRod = 593,
     .upperRodLength = "20,00", .lowerRodLength = "100,00"},
    // Every length on the window is written with the locale's separator,
    // the fixed upper rod's too.
    {.name = "lengths_with_a_decimal_point", .actions = "length 637", .separator = ".",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 0, .lowerBar = 0, .simTime = 0, .length = "63.70 cm", .lowerRod = 377,
     .upperRodLength = "20.00", .lowerRodLength = "63.70"},
    {.name = "start_from_idle", .actions = "start",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 0, .lowerBar = 0, .simTime = 0},
    {.name = "running", .actions = "start,tick 300",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 89, .lowerBar = 88, .simTime = 300, .upperTemperature = "75 °C", .lowerTime = "3,00 s"},
    {.name = "pause", .actions = "start,tick 300,pause",
     .timer = false, .pauseEnabled = true, .pauseCaption = "Pokračovat", .lengthEnabled = false,
     .upperBar = 89, .lowerBar = 88, .simTime = 300},
    {.name = "paused_does_not_tick", .actions = "start,tick 300,pause,tick 50",
     .timer = false, .pauseEnabled = true, .pauseCaption = "Pokračovat", .lengthEnabled = false,
     .upperBar = 89, .lowerBar = 88, .simTime = 300},
    {.name = "continue", .actions = "start,tick 300,pause,pause,tick 1",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 89, .lowerBar = 89, .simTime = 301},
    {.name = "finished", .actions = "start,tick 2000",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 119, .lowerBar = 593, .simTime = 2000, .upperTemperature = "100 °C", .lowerTime = "20,00 s"},
    {.name = "finished_does_not_tick", .actions = "start,tick 2100",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 119, .lowerBar = 593, .simTime = 2000},
    {.name = "pause_ignored_in_idle", .actions = "pause",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 0, .lowerBar = 0, .simTime = 0},
    {.name = "pause_ignored_when_finished", .actions = "start,tick 2000,pause",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 119, .lowerBar = 593, .simTime = 2000},
    // Reset from every state: 1-pixel bars, zero readouts, the clock back at 0.
    {.name = "reset_from_idle", .actions = "reset",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 1, .lowerBar = 1, .simTime = 0, .upperTemperature = "0 °C", .lowerTime = "0 s"},
    {.name = "reset_from_running", .actions = "start,tick 300,reset",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 1, .lowerBar = 1, .simTime = 0, .upperTemperature = "0 °C", .lowerTime = "0 s"},
    {.name = "reset_from_paused", .actions = "start,tick 300,pause,reset",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 1, .lowerBar = 1, .simTime = 0, .upperTemperature = "0 °C", .lowerTime = "0 s"},
    {.name = "reset_from_finished", .actions = "start,tick 2000,reset",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 1, .lowerBar = 1, .simTime = 0, .upperTemperature = "0 °C", .lowerTime = "0 s"},
    {.name = "reset_keeps_length", .actions = "length 500,reset",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 1, .lowerBar = 1, .simTime = 0, .length = "50,00 cm", .lowerRod = 296},
    {.name = "reset_then_start_keeps_one_pixel_bars", .actions = "reset,start",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 1, .lowerBar = 1, .simTime = 0},
    {.name = "first_tick_after_reset_sets_bars", .actions = "reset,start,tick 1",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 0, .lowerBar = 0, .simTime = 1},
    // Start from every state runs again from 0.
    {.name = "start_during_run", .actions = "start,tick 300,start",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 89, .lowerBar = 88, .simTime = 0},
    {.name = "start_during_run_then_tick", .actions = "start,tick 300,start,tick 1",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 0, .lowerBar = 0, .simTime = 1, .upperTemperature = "0 °C", .lowerTime = "0,01 s"},
    {.name = "start_when_finished", .actions = "start,tick 2000,start,tick 1",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 0, .lowerBar = 0, .simTime = 1},
    // Start while paused runs with the button offering Pause again.
    {.name = "start_while_paused", .actions = "start,tick 300,pause,start",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 89, .lowerBar = 88, .simTime = 0},
    {.name = "start_while_paused_then_pause", .actions = "start,tick 300,pause,start,tick 5,pause",
     .timer = false, .pauseEnabled = true, .pauseCaption = "Pokračovat", .lengthEnabled = false,
     .upperBar = 1, .lowerBar = 1, .simTime = 5},
    // The length slider.
    {.name = "length_in_idle", .actions = "length 200",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 0, .lowerBar = 0, .simTime = 0, .length = "20,00 cm", .lowerRod = 118},
    {.name = "length_clamped", .actions = "length 5",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 0, .lowerBar = 0, .simTime = 0, .length = "20,00 cm", .lowerRod = 118},
    {.name = "length_ignored_while_running", .actions = "start,tick 10,length 500",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 2, .lowerBar = 2, .simTime = 10, .length = "100,00 cm", .lowerRod = 593},
    {.name = "length_ignored_while_paused", .actions = "start,tick 10,pause,length 500",
     .timer = false, .pauseEnabled = true, .pauseCaption = "Pokračovat", .lengthEnabled = false,
     .upperBar = 2, .lowerBar = 2, .simTime = 10, .length = "100,00 cm", .lowerRod = 593},
    {.name = "length_after_finish_empties_bars", .actions = "start,tick 2000,length 500",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 0, .lowerBar = 0, .simTime = 2000,
     .upperTemperature = "100 °C", .lowerTime = "20,00 s", .length = "50,00 cm", .lowerRod = 296},
    {.name = "length_637", .actions = "length 637",
     .timer = false, .pauseEnabled = false, .pauseCaption = "Pauza", .lengthEnabled = true,
     .upperBar = 0, .lowerBar = 0, .simTime = 0, .length = "63,70 cm", .lowerRod = 377},
    // The speed slider applies from the next tick, without rescaling the clock.
    {.name = "half_speed", .actions = "speed 0,start,tick 3",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 0, .lowerBar = 0, .simTime = 1.5f},
    {.name = "tenfold_mid_run", .actions = "start,tick 100,speed 2,tick 1",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 32, .lowerBar = 32, .simTime = 110},
    {.name = "tenfold_then_normal", .actions = "start,tick 100,speed 2,tick 2,speed 1,tick 1",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 35, .lowerBar = 35, .simTime = 121},
    {.name = "speed_clamped", .actions = "speed 7,start,tick 1",
     .timer = true, .pauseEnabled = true, .pauseCaption = "Pauza", .lengthEnabled = false,
     .upperBar = 2, .lowerBar = 2, .simTime = 10},
};

// The row's name becomes the test's name as it is, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Actions, RunState, testing::ValuesIn(kStates),
                         [](const auto &info) { return std::string(info.param.name); });

// No action is played here: these are the values that creating the window must leave behind.
TEST(FormCreate, PreparesTheWindow)
{
    HeadlessWindow window(",");
    const auto &view = window.view();
    EXPECT_TRUE(view.doubleBuffered());
    EXPECT_EQ(view.color(), 0xEFF7F7u);
    // The step of slider position 1, so a script that never moves the speed adds 1 to the clock on
    // each tick.
    EXPECT_EQ(window.clock().SimStep, 1.0f);
    EXPECT_EQ(view.caption(Caption::lblNazev2), "100,00");
    // The time at rest has no decimals; they come with the first tick, as in "0,01 s".
    EXPECT_EQ(view.caption(Caption::lblt1), "0 s");
    EXPECT_EQ(view.caption(Caption::lblDT), "0 °C");
}

TEST(SpeedSlider, SetsTheStepFromThePosition)
{
    // Position 1 comes last on purpose of the check: a new window already has the step 1, so only
    // after 10 does a result of 1 show that the move set it.
    const struct {
        int position;
        float step;
    } speeds[] = {{0, 0.5f}, {2, 10.0f}, {1, 1.0f}};
    // One window takes all the moves, which shows that each position replaces the step and doesn't
    // scale the one before. The separator is left to its default, as no text is read.
    HeadlessWindow window;
    for (const auto &speed : speeds) {
        window.moveSpeed(speed.position);
        EXPECT_EQ(window.clock().SimStep, speed.step) << "position " << speed.position;
    }
}

} // namespace
