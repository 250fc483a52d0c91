// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A run keeps real time on a busy machine and after its X server stopped
// for a few seconds: 20 s of simulated time take about 20 s.  The bounds are
// loose, for a loaded test machine; the benchmark pacing_bench gives figures.
#include <gtest/gtest.h>

#include "Program.h"
#include "RealTime.h"

namespace {

struct LoadCase {
    const char *name;
    int busyLoops;
    bool stopXServer;
};

class RealTime : public testing::TestWithParam<LoadCase> {};

TEST_P(RealTime, ATwentySecondRunTakesAboutTwentySeconds)
{
    const LoadCase &c = GetParam();
    if (e2e::programPath().empty())
        E2E_CANNOT_RUN("RODHEAT_EXE does not name the program");
    std::string failure;
    const auto times = e2e::timeRun(c.busyLoops, c.stopXServer, failure);
    if (!times && failure == "Xvfb did not start")
        E2E_CANNOT_RUN(failure);
    ASSERT_TRUE(times) << failure;
    EXPECT_GE(times->run, 19.0);
    EXPECT_LE(times->run, 22.0);
    if (c.stopXServer) {
        ASSERT_TRUE(times->caughtUp) << "the run did not catch up after the X server went on";
        EXPECT_LE(*times->caughtUp, 2.0);
    }
}

const LoadCase kLoads[] = {
    {"beside_two_busy_loops", 2, false},
    {"x_server_stopped_for_three_seconds", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Loads, RealTime, testing::ValuesIn(kLoads),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
