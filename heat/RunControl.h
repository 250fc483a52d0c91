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

#include <cstdint>
#include <optional>
#include <string>

#include "Conduction.h"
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

    // Both rods' far-end temperatures in °C as the last tick worked them out
    // (past 100 while a rod's readouts are frozen at its arrival); 0 from Start.
    struct FarEnds {
        float upper = 0.0f;
        float lower = 0.0f;
    };
    const FarEnds &farEnds() const { return m_farEnds; }

    // Which model heats the rods: the taught rule (no material, the default)
    // or real conduction in `material`.  Choosing another model resets the
    // readouts as Reset does, in that model's style; choosing the one in use
    // does nothing.  The window offers the choice only while no run is under
    // way.
    void chooseModel(const Material *material);
    const Material *material() const { return m_material; }

    // Simulated seconds since Start: SimTime's hundredths in the taught
    // model, the time-lapsed time of real conduction in the other.
    double simulatedSeconds() const;

    // Real conduction: how many times faster than real time the run goes at
    // the speed slider's position.
    int timeLapse() const;

    // The window's handlers, named after control and event.
    void FormCreate();
    void Button1Click();     // Start
    void Button2Click();     // Pause / Continue
    void Button3Click();     // Reset
    void trcS2Change();      // the lower rod's length slider moved
    void TrackBar1Change();  // the speed slider moved
    void Timer1Timer();      // one 10 ms tick

    // One tick of a paused run, to show a single moment; nothing while a
    // run goes on or none is under way.  True when that tick ended the run.
    bool stepPaused();

    // Window colour set on creation: a pale cream, 0x00BBGGRR.
    static constexpr std::uint32_t kWindowColor = 0xEFF7F7;
    static constexpr const char *kPauseCaption = "Pauza";
    static constexpr const char *kContinueCaption = "Pokračovat";

private:
    struct Rod;
    void showRod(const Rod &rod, float temperature, Extended arrivalTime, const std::string &separator);
    void setLowerRodWidth();
    void realTick();
    void showRealRod(const Rod &rod, double temperature, std::optional<double> &arrival, const std::string &separator);
    void showRealZero();

    View &m_view;
    Clock m_clock;
    FarEnds m_farEnds;

    // Real conduction; none in the taught model.
    const Material *m_material = nullptr;
    // Simulated milliseconds since Start, whole: every time-lapsed tick is.
    std::int64_t m_realMilliseconds = 0;
    // When each rod's far end reached kRealRunEndCelsius, in simulated seconds.
    std::optional<double> m_upperArrival;
    std::optional<double> m_lowerArrival;
};

} // namespace heat
