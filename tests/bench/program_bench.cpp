// Whole-program figures, measured on the real program under an X server:
// start-up to the first painted frame, pacing of the simulated clock over a
// full 20 s run at normal speed, CPU used while animating, peak memory.
//
//   RODHEAT_EXE=build/rodheat DISPLAY=:99 program_bench [starts]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Desktop.h"

namespace {

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::Process;
using e2e::Rgb;
using e2e::Screen;

const Rgb kCream{0xF7, 0xF7, 0xEF};
const Rgb kRed{0xFF, 0, 0};

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char **argv)
{
    const int starts = argc > 1 ? std::atoi(argv[1]) : 5;
    Screen screen;
    if (!screen.ok() || e2e::programPath().empty()) {
        std::fprintf(stderr, "program_bench: needs DISPLAY and RODHEAT_EXE\n");
        return 2;
    }
    const std::map<std::string, std::string> environment{{"LANG", "cs_CZ.UTF-8"}, {"QT_QPA_PLATFORM", "xcb"}};
    const int left = (screen.width() - 816) / 2, top = (screen.height() - 450) / 2;

    // Start-up: from starting the process to the main window's colour on screen.
    std::vector<double> startUps;
    for (int i = 0; i < starts; ++i) {
        const auto begin = Clock::now();
        Process program(e2e::programPath(), environment);
        if (!screen.waitFor([&] { return screen.pixel(left + 400, top + 430) == kCream; }, 15s)) {
            std::fprintf(stderr, "program_bench: the window did not appear\n");
            return 1;
        }
        startUps.push_back(milliseconds(Clock::now() - begin));
        screen.click(left + 797, top + 13);  // quit
        program.waitForExit(2s);
        screen.waitFor([&] { return screen.pixel(left + 400, top + 430) != kCream; }, 2s);
    }
    std::sort(startUps.begin(), startUps.end());

    // A full run at normal speed.  The clock is read off the screen: the
    // upper bar's inside first turns red on tick 11 (0.11 s, the bar 3
    // pixels wide), the lower bar reaches its far end on tick 2000 (20 s).
    Process program(e2e::programPath(), environment);
    if (!screen.waitFor([&] { return screen.pixel(left + 400, top + 430) == kCream; }, 15s))
        return 1;
    Screen::pause(500ms);
    const auto cpuBefore = program.cpuTime();
    screen.click(left + 218 + 37, top + 56 + 12);  // Start
    if (!screen.waitFor([&] { return screen.pixel(left + 79, top + 203 + 32) == kRed; }, 5s))
        return 1;
    const auto begin = Clock::now();
    const bool finished
        = screen.waitFor([&] { return screen.pixel(left + 78 + 591, top + 331 + 32) == kRed; }, 60s);
    const auto wall = Clock::now() - begin;
    const auto cpu = program.cpuTime() - cpuBefore;
    const long peakKb = program.peakResidentKb();
    screen.click(left + 797, top + 13);
    program.waitForExit(2s);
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
