// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Timing a run from the screen: the moments its bars turn red, and the
// simulated time the lower bar shows while the run goes on.
#include "RealTime.h"

#include <signal.h>

#include <thread>
#include <vector>

#include "Program.h"
#include "Servers.h"

namespace e2e {

namespace {

using namespace std::chrono_literals;

// The upper bar's first column turns red on the run's eleventh tick.
constexpr auto kFirstRed = 110ms;
// The lower rod's bar, 593 pixels at 100 cm, grows with simulated time.
constexpr int kLowerBarPixels = 593;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The simulated time the lower bar shows: its red columns' share of the rod.
double shownSeconds(const Screen &screen, const Program &program)
{
    const auto [x0, y] = program.onScreen(kLowerBarStart);
    const int x1 = program.onScreen(Point{kLowerBarStart.x + kLowerBarPixels, kLowerBarStart.y}).first;
    const Image row = screen.image(Rect{x0, y, x1 - x0, 1});
    int red = 0;
    while (red < x1 - x0 && row.at(x0 + red, y) == kRed)
        ++red;
    // The bar's first and last columns are its black frame.
    return red == 0 ? 0.0 : kRunSeconds * (red + 2) / (x1 - x0);
}

} // namespace

std::optional<RunTimes> timeRun(int busyLoops, bool stopXServer, std::string &failure)
{
    XServer server(130);
    if (!server.start()) {
        failure = "Xvfb did not start";
        return std::nullopt;
    }
    Screen screen(server.name());
    Program program(screen);
    if (!program.failure().empty()) {
        failure = program.failure();
        return std::nullopt;
    }
    std::vector<Child> busy;
    for (int i = 0; i < busyLoops; ++i)
        busy.emplace_back(std::vector<std::string>{"sh", "-c", "while :; do :; done"});
    Screen::pause(1s);
    program.click(kStart);
    if (!program.waitForColour(kUpperBarStart, kRed, 5s)) {
        failure = "the run did not start";
        return std::nullopt;
    }
    const auto begin = Clock::now() - kFirstRed;
    RunTimes result;
    if (stopXServer) {
        std::this_thread::sleep_until(begin + 5s);
        kill(server.pid(), SIGSTOP);
        std::this_thread::sleep_for(3s);
        kill(server.pid(), SIGCONT);
        const auto resumed = Clock::now();
        // Back on real time: the bar within three pixels (0.1 s) of the clock.
        if (Screen::waitFor([&] { return shownSeconds(screen, program) >= seconds(Clock::now() - begin) - 0.1; }, 10s))
            result.caughtUp = seconds(Clock::now() - resumed);
    }
    if (!program.waitForColour(kLowerBarEnd, kRed, 60s)) {
        failure = "the run did not end within a minute";
        return std::nullopt;
    }
    result.run = seconds(Clock::now() - begin);
    return result;
}

} // namespace e2e
