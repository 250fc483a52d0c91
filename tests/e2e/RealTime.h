// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How long a whole run of the real program takes by the wall clock: at normal
// speed with the lower rod at 100 cm, 20 s of simulated time.  The program
// runs on an Xvfb of its own, beside busy loops that load the machine, and
// that X server may be stopped for 3 s in the middle of the run.
#pragma once

#include <optional>
#include <string>

namespace e2e {

struct RunTimes {
    double run = 0;                  // wall seconds from the run's start to its end
    std::optional<double> caughtUp;  // after a stop: seconds until the run is back on real time
};

// Times one run; `failure` says why when there is nothing.
std::optional<RunTimes> timeRun(int busyLoops, bool stopXServer, std::string &failure);

inline constexpr double kRunSeconds = 20.0;

} // namespace e2e
