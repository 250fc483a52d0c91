// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The heating animation: the simulated clock, both rods' model, and the
// handlers that start, pause, continue, reset and finish a run and set the
// lower rod's length and the speed.
//
// The run state is not a variable of its own: it is carried by the window's
// controls (the timer's and the buttons' enabled flags, the Pause button's
// caption) and by the clock below.  Every handler runs on the one GUI thread.
#pragma once

#include <string>

#include "Extended.h"
#include "View.h"

namespace heat {

// The simulated clock in hundredths of a second, and its increment per tick.
// Both are 32-bit floats: every later use reads the rounded stored value.
struct Clock {
    float SimTime = 0.0f;
    float SimStep = 0.0f;
};

class RunControl {
public:
    explicit RunControl(View &view);

    RunControl(const RunControl &) = delete;
    RunControl &operator=(const RunControl &) = delete;

    const Clock &clock() const { return m_clock; }

    // The window's handlers, named after control and event.
    void FormCreate();
    void Button1Click();     // Start
    void Button2Click();     // Pause / Continue
    void Button3Click();     // Reset
    void trcS2Change();      // the lower rod's length slider moved
    void TrackBar1Change();  // the speed slider moved
    void Timer1Timer();      // one 10 ms tick

    // One tick of a paused run, to show a single moment; nothing while a
    // run goes on or none is under way.
    void stepPaused();

    // Window colour set on creation: a pale cream, 0x00BBGGRR.
    static constexpr std::uint32_t kWindowColor = 0xEFF7F7;
    static constexpr const char *kPauseCaption = "Pauza";
    static constexpr const char *kContinueCaption = "Pokračovat";

private:
    struct Rod;
    void showRod(const Rod &rod, float temperature, Extended arrivalTime, const std::string &separator);
    void setLowerRodWidth();

    View &m_view;
    Clock m_clock;
};

} // namespace heat
