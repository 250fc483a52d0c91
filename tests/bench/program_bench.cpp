// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-program figures, measured on the real program under an X server:
// start-up to the first painted frame, pacing of the simulated clock over a
// full 20 s run at normal speed, CPU used while animating, peak memory.
//
//   RODHEAT_EXE=build/rodheat DISPLAY=:99 program_bench [starts]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Program.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char **argv)
{
    const int starts = argc > 1 ? std::atoi(argv[1]) : 5;
    Screen screen;
    if (!screen.ok() || programPath().empty()) {
        std::fprintf(stderr, "program_bench: needs DISPLAY and RODHEAT_EXE\n");
        return 2;
    }

    // Start-up: from starting the process to the painted main window found
    // on screen (the search reads the whole screen, some milliseconds).
    std::vector<double> startUps;
    for (int i = 0; i < starts; ++i) {
        Program program(screen);
        if (!program.failure().empty()) {
            std::fprintf(stderr, "program_bench: %s\n", program.failure().c_str());
            return 1;
        }
        startUps.push_back(double(program.startUp().count()));
        program.click(kClose);
        program.process().waitForExit(2s);
        screen.waitFor([&] { return program.at(kBelowRods) != kCream; }, 2s);
    }
    std::sort(startUps.begin(), startUps.end());

    // A full run at normal speed.  The clock is read off the screen: the
    // upper bar's inside first turns red on tick 11 (0.11 s, the bar 3
    // pixels wide), the lower bar reaches its far end on tick 2000 (20 s).
    Program program(screen);
    if (!program.failure().empty())
        return 1;
    Screen::pause(500ms);
    const auto cpuBefore = program.process().cpuTime();
    program.click(kStart);
    if (!program.waitForColour(kUpperBarStart, kRed, 5s))
        return 1;
    const auto begin = Clock::now();
    const bool finished = program.waitForColour(kLowerBarEnd, kRed, 60s);
    const auto wall = Clock::now() - begin;
    const auto cpu = program.process().cpuTime() - cpuBefore;
    const long peakKb = program.process().peakResidentKb();
    program.click(kClose);
    program.process().waitForExit(2s);
    if (!finished) {
        std::fprintf(stderr, "program_bench: the run did not finish\n");
        return 1;
    }
    std::printf("start-up to first painted frame: median %.0f ms, worst %.0f ms over %d starts (goal < 300 ms)\n",
                startUps[startUps.size() / 2], startUps.back(), starts);
    const double simulated = 20.00 - 0.11;
    std::printf("pacing: %.2f s simulated in %.3f s wall, ratio %.4f (goal 0.99-1.01)\n", simulated,
                milliseconds(wall) / 1000, simulated * 1000 / milliseconds(wall));
    std::printf("CPU while animating: %.1f %% of one core (goal < 5 %%)\n",
                100.0 * double(cpu.count()) / milliseconds(wall));
    std::printf("peak resident memory: %.1f MB (goal < 80 MB)\n", double(peakKb) / 1024);
    return 0;
}
