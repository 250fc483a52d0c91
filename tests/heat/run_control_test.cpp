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
    std::istringstream actions(script);
    std::string action;
    while (std::getline(actions, action, ',')) {
        std::istringstream words(action);
        std::string verb;
        int n = 1;
        words >> verb >> n;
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

struct StateCase {
    const char *name;
    const char *actions;
    bool timer;
    bool pauseEnabled;
    const char *pauseCaption;
    bool lengthEnabled;
    int upperBar;
    int lowerBar;
    float simTime;
    // Only where the row is about them:
    const char *upperTemperature = nullptr;
    const char *lowerTime = nullptr;
    const char *length = nullptr;  // Label8
    std::optional<int> lowerRod = std::nullopt;
};

class RunState : public testing::TestWithParam<StateCase> {};

TEST_P(RunState, FollowsTheActions)
{
    const StateCase &c = GetParam();
    HeadlessWindow window(",");
    play(window, c.actions);
    const auto &view = window.view();
    EXPECT_EQ(view.enabled(Switch::Timer1), c.timer);
    EXPECT_EQ(view.enabled(Switch::Button2), c.pauseEnabled);
    EXPECT_EQ(view.caption(Caption::Button2), c.pauseCaption);
    EXPECT_EQ(view.enabled(Switch::trcS2), c.lengthEnabled);
    EXPECT_EQ(view.width(Shape::Teplo1), c.upperBar);
    EXPECT_EQ(view.width(Shape::Teplo2), c.lowerBar);
    EXPECT_EQ(window.clock().SimTime, c.simTime);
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
}

const StateCase kStates[] = {
    {"idle_after_start_up", "", false, false, "Pauza", true, 0, 0, 0, "0 °C", "0 s", "100,00 cm", 593},
    {"start_from_idle", "start", true, true, "Pauza", false, 0, 0, 0},
    {"running", "start,tick 300", true, true, "Pauza", false, 89, 88, 300, "75 °C", "3,00 s"},
    {"pause", "start,tick 300,pause", false, true, "Pokračovat", false, 89, 88, 300},
    {"paused_does_not_tick", "start,tick 300,pause,tick 50", false, true, "Pokračovat", false, 89, 88, 300},
    {"continue", "start,tick 300,pause,pause,tick 1", true, true, "Pauza", false, 89, 89, 301},
    {"finished", "start,tick 2000", false, false, "Pauza", true, 119, 593, 2000, "100 °C", "20,00 s"},
    {"finished_does_not_tick", "start,tick 2100", false, false, "Pauza", true, 119, 593, 2000},
    {"pause_ignored_in_idle", "pause", false, false, "Pauza", true, 0, 0, 0},
    {"pause_ignored_when_finished", "start,tick 2000,pause", false, false, "Pauza", true, 119, 593, 2000},
    // Reset from every state: 1-pixel bars, zero readouts, the clock back at 0.
    {"reset_from_idle", "reset", false, false, "Pauza", true, 1, 1, 0, "0 °C", "0 s"},
    {"reset_from_running", "start,tick 300,reset", false, false, "Pauza", true, 1, 1, 0, "0 °C", "0 s"},
    {"reset_from_paused", "start,tick 300,pause,reset", false, false, "Pauza", true, 1, 1, 0, "0 °C", "0 s"},
    {"reset_from_finished", "start,tick 2000,reset", false, false, "Pauza", true, 1, 1, 0, "0 °C", "0 s"},
    {"reset_keeps_length", "length 500,reset", false, false, "Pauza", true, 1, 1, 0, nullptr, nullptr, "50,00 cm",
     296},
    {"reset_then_start_keeps_one_pixel_bars", "reset,start", true, true, "Pauza", false, 1, 1, 0},
    {"first_tick_after_reset_sets_bars", "reset,start,tick 1", true, true, "Pauza", false, 0, 0, 1},
    // Start from every state runs again from 0.
    {"start_during_run", "start,tick 300,start", true, true, "Pauza", false, 89, 88, 0},
    {"start_during_run_then_tick", "start,tick 300,start,tick 1", true, true, "Pauza", false, 0, 0, 1, "0 °C",
     "0,01 s"},
    {"start_when_finished", "start,tick 2000,start,tick 1", true, true, "Pauza", false, 0, 0, 1},
    // Start while paused runs with the button offering Pause again.
    {"start_while_paused", "start,tick 300,pause,start", true, true, "Pauza", false, 89, 88, 0},
    {"start_while_paused_then_pause", "start,tick 300,pause,start,tick 5,pause", false, true, "Pokračovat", false,
     1, 1, 5},
    // The length slider.
    {"length_in_idle", "length 200", false, false, "Pauza", true, 0, 0, 0, nullptr, nullptr, "20,00 cm", 118},
    {"length_clamped", "length 5", false, false, "Pauza", true, 0, 0, 0, nullptr, nullptr, "20,00 cm", 118},
    {"length_ignored_while_running", "start,tick 10,length 500", true, true, "Pauza", false, 2, 2, 10, nullptr,
     nullptr, "100,00 cm", 593},
    {"length_ignored_while_paused", "start,tick 10,pause,length 500", false, true, "Pokračovat", false, 2, 2, 10,
     nullptr, nullptr, "100,00 cm", 593},
    {"length_after_finish_empties_bars", "start,tick 2000,length 500", false, false, "Pauza", true, 0, 0, 2000,
     "100 °C", "20,00 s", "50,00 cm", 296},
    {"length_637", "length 637", false, false, "Pauza", true, 0, 0, 0, nullptr, nullptr, "63,70 cm", 377},
    // The speed slider applies from the next tick, without rescaling the clock.
    {"half_speed", "speed 0,start,tick 3", true, true, "Pauza", false, 0, 0, 1.5f},
    {"tenfold_mid_run", "start,tick 100,speed 2,tick 1", true, true, "Pauza", false, 32, 32, 110},
    {"tenfold_then_normal", "start,tick 100,speed 2,tick 2,speed 1,tick 1", true, true, "Pauza", false, 35, 35,
     121},
    {"speed_clamped", "speed 7,start,tick 1", true, true, "Pauza", false, 2, 2, 10},
};

INSTANTIATE_TEST_SUITE_P(Actions, RunState, testing::ValuesIn(kStates),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FormCreate, PreparesTheWindow)
{
    HeadlessWindow window(",");
    const auto &view = window.view();
    EXPECT_TRUE(view.doubleBuffered());
    EXPECT_EQ(view.color(), 0xEFF7F7u);
    EXPECT_EQ(window.clock().SimStep, 1.0f);
    EXPECT_EQ(view.caption(Caption::lblNazev2), "100,00");
    EXPECT_EQ(view.caption(Caption::lblt1), "0 s");
    EXPECT_EQ(view.caption(Caption::lblDT), "0 °C");
}

TEST(SpeedSlider, SetsTheStepFromThePosition)
{
    const struct {
        int position;
        float step;
    } speeds[] = {{0, 0.5f}, {2, 10.0f}, {1, 1.0f}};
    HeadlessWindow window;
    for (const auto &speed : speeds) {
        window.moveSpeed(speed.position);
        EXPECT_EQ(window.clock().SimStep, speed.step) << "position " << speed.position;
    }
}

} // namespace
