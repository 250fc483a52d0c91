// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the 10 ms ticks are due, by a monotonic clock.
//
// The timer that drives a run may fire late, or once for several intervals,
// when the machine is busy or the display stalls.  Counting timer events
// would then make the simulated clock fall behind real time; counting the
// intervals that have passed keeps it with the wall clock, which is what a
// lesson about time needs.  The caller runs as many ticks as due() says.
#pragma once

#include <chrono>

#include "Form.h"

namespace heat {

class TickSchedule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kInterval = std::chrono::milliseconds(form::kTickMilliseconds);

    // The most ticks one call hands out: a second's worth, a few
    // milliseconds of work, so that catching up never holds the window
    // still for long; what is left waits for the next call, 10 ms later.
    static constexpr int kMostAtOnce = 100;
    // The most ticks the schedule stays behind by: five seconds.  A busy
    // machine or a display that stops for a few seconds is caught up in full;
    // a program that was stopped for longer (a debugger, a frozen virtual
    // machine) goes on about where it stood instead of leaping towards the
    // end of the run.  (Suspend does not count: the monotonic clock stops.)
    static constexpr int kMostBehind = 500;

    // The timer starts or continues at `now`: the first tick falls due one
    // interval later, as the timer's first expiry does.  Time before `now`,
    // a pause for instance, never counts.
    void start(Clock::time_point now) { m_next = now + kInterval; }

    // How many ticks to run at `now`; they count as run from then on.
    int due(Clock::time_point now)
    {
        if (now < m_next)
            return 0;
        auto behind = (now - m_next) / kInterval + 1;
        if (behind > kMostBehind) {
            m_next += (behind - kMostBehind) * kInterval;
            behind = kMostBehind;
        }
        const int count = behind < kMostAtOnce ? static_cast<int>(behind) : kMostAtOnce;
        m_next += count * kInterval;
        return count;
    }

private:
    Clock::time_point m_next{};  // when the next tick falls due
};

} // namespace heat
