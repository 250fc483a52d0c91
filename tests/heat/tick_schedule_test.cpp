// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tick schedule as a table of timer events at given moments and the
// ticks each one runs: on time, late, merged, after a stall, capped, and
// restarted by Start and Continue.  Then whole runs driven by it, where a
// timer event is worth as many ticks as are due, whatever the speed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "heat/HeadlessWindow.h"
#include "heat/TickSchedule.h"

namespace {

using namespace std::chrono_literals;
using heat::HeadlessWindow;
using heat::Switch;
using heat::TickSchedule;

// A moment on the monotonic clock, in microseconds from an arbitrary origin
// far from zero.
TickSchedule::Clock::time_point at(std::chrono::microseconds t)
{
    return TickSchedule::Clock::time_point(1000h + t);
}

struct Event {
    enum Kind { Start, Due } kind;
    std::chrono::microseconds time;
    int ticks = 0;  // for Due: what it must return
};

struct ScheduleCase {
    const char *name;
    std::vector<Event> events;
};

constexpr auto S = Event::Start;
constexpr auto D = Event::Due;

const ScheduleCase kScheduleCases[] = {
    {"OnTime", {{S, 0ms}, {D, 10ms, 1}, {D, 20ms, 1}, {D, 30ms, 1}}},
    {"NotYet", {{S, 0ms}, {D, 9999us, 0}, {D, 10ms, 1}}},
    {"LateButNotMissed", {{S, 0ms}, {D, 17ms, 1}, {D, 20ms, 1}, {D, 31ms, 1}}},
    {"MergedEventsRunEveryTick", {{S, 0ms}, {D, 35ms, 3}, {D, 40ms, 1}}},
    {"NothingTwice", {{S, 0ms}, {D, 25ms, 2}, {D, 25ms, 0}, {D, 29ms, 0}, {D, 30ms, 1}}},
    {"StallOfThreeSecondsCaughtUpInFull",
     {{S, 0ms}, {D, 10ms, 1}, {D, 3010ms, 100}, {D, 3011ms, 100}, {D, 3012ms, 100}, {D, 3020ms, 1}}},
    {"AtMostOneSecondPerEvent", {{S, 0ms}, {D, 1500ms, 100}, {D, 1501ms, 50}, {D, 1510ms, 1}}},
    {"LongStopCaughtUpOnlyFiveSeconds",
     {{S, 0ms}, {D, 60s, 100}, {D, 60s, 100}, {D, 60s, 100}, {D, 60s, 100}, {D, 60s, 100}, {D, 60s, 0},
      {D, 60010ms, 1}}},
    {"PausedTimeDoesNotCount", {{S, 0ms}, {D, 35ms, 3}, {S, 20s}, {D, 20005ms, 0}, {D, 20010ms, 1}}},
    {"StartAgainRestartsTheReference", {{S, 0ms}, {D, 10ms, 1}, {S, 14ms}, {D, 20ms, 0}, {D, 24ms, 1}}},
    {"StartAfterAResetLongAgo", {{S, 0ms}, {D, 10ms, 1}, {S, 100s}, {D, 100s, 0}, {D, 100010ms, 1}}},
};

class Schedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedule, RunsTheTicksThatAreDue)
{
    TickSchedule schedule;
    for (const Event &event : GetParam().events) {
        if (event.kind == S)
            schedule.start(at(event.time));
        else
            EXPECT_EQ(schedule.due(at(event.time)), event.ticks) << "at " << event.time.count() << " us";
    }
}

INSTANTIATE_TEST_SUITE_P(TickSchedule, Schedule, testing::ValuesIn(kScheduleCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A run whose timer fires at irregular moments: every event runs the ticks
// due, as the window does, and the clock shows the ticks of real time at the
// speed of each stretch.
struct RunCase {
    const char *name;
    int speed;                             // the speed slider before the start
    std::vector<std::pair<int, int>> events;  // a timer event at ms; then the speed slider to (or -1)
    float simTime;
    bool running;
};

const RunCase kRunCases[] = {
    {"EveryTenMilliseconds", 1, {{10, -1}, {20, -1}, {30, -1}}, 3.0f, true},
    {"OneLateEventCatchesUp", 1, {{10, -1}, {250, -1}}, 25.0f, true},
    {"TenfoldAfterAStall", 1, {{500, 2}, {520, -1}}, 50.0f + 2 * 10.0f, true},
    {"HalfSpeedMerged", 0, {{95, -1}}, 4.5f, true},
    // Ten-fold, the lower rod at 100 cm arrives on tick 200: the last batch
    // has 15 ticks due and stops after the fifth, the one that ends the run.
    {"NoTickPastTheEnd", 2, {{1000, -1}, {1950, -1}, {2100, -1}, {3000, -1}}, 2000.0f, false},
};

class ScheduledRun : public testing::TestWithParam<RunCase> {};

TEST_P(ScheduledRun, KeepsRealTimeAtEverySpeed)
{
    const RunCase &c = GetParam();
    HeadlessWindow window;
    window.moveSpeed(c.speed);
    TickSchedule schedule;
    window.clickStart();
    schedule.start(at(0ms));
    for (const auto &[ms, speed] : c.events) {
        for (int n = schedule.due(at(std::chrono::milliseconds(ms))); n > 0 && window.view().enabled(Switch::Timer1); --n)
            window.tick();
        if (speed >= 0)
            window.moveSpeed(speed);
    }
    EXPECT_EQ(window.clock().SimTime, c.simTime);
    EXPECT_EQ(window.view().enabled(Switch::Timer1), c.running);
}

INSTANTIATE_TEST_SUITE_P(TickSchedule, ScheduledRun, testing::ValuesIn(kRunCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
