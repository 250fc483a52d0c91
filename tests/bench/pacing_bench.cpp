// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the animation keeps real time: simulated ÷ real time of a whole
// 20 s run beside six busy loops, and how long the run takes to catch up
// after its X server stopped for 3 s.
//
//   RODHEAT_EXE=build/rodheat pacing_bench
//
// Goal: 0.99-1.01 beside the busy loops; after the stop, back on real time
// within a second.
#include <cstdio>
#include <string>

#include "Program.h"
#include "RealTime.h"

int main()
{
    if (e2e::programPath().empty()) {
        std::fprintf(stderr, "pacing_bench: needs RODHEAT_EXE\n");
        return 2;
    }
    std::string failure;
    const auto busy = e2e::timeRun(6, false, failure);
    if (!busy) {
        std::fprintf(stderr, "pacing_bench: %s\n", failure.c_str());
        return 1;
    }
    std::printf("20 s run beside six busy loops: %.2f s, simulated / real %.4f (goal 0.99-1.01)\n", busy->run,
                e2e::kRunSeconds / busy->run);
    const auto stopped = e2e::timeRun(0, true, failure);
    if (!stopped) {
        std::fprintf(stderr, "pacing_bench: %s\n", failure.c_str());
        return 1;
    }
    std::printf("20 s run, its X server stopped for 3 s: %.2f s, simulated / real %.4f\n", stopped->run,
                e2e::kRunSeconds / stopped->run);
    if (stopped->caughtUp)
        std::printf("  back on real time %.3f s after the X server went on (goal: within 1 s)\n", *stopped->caughtUp);
    else
        std::printf("  not back on real time within 10 s after the X server went on\n");
    return 0;
}
