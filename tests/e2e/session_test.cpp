// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program in a desktop session whose manager (XSMP) is the test's own:
// a log-out that asks the program to save and is then cancelled leaves the
// lesson running; the session's real end closes the program with status 0;
// a session manager that goes away leaves it running too.
#include <gtest/gtest.h>

#include <memory>

#include "Program.h"
#include "SessionManager.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e;

class InASession : public testing::Test {
protected:
    void SetUp() override
    {
        if (!screen.ok())
            E2E_CANNOT_RUN("no X server (DISPLAY is not set or cannot be opened)");
        if (!manager.failure().empty())
            E2E_CANNOT_RUN("no session manager: " << manager.failure());
        Environment environment = czechOnX11();
        environment["SESSION_MANAGER"] = manager.address();
        process = std::make_unique<Process>(programPath(), environmentFor(screen, environment));
        // The program connects while it starts, and waits for the manager's answer.
        ASSERT_TRUE(manager.waitForClient(15s)) << "the program did not register with the session manager";
        // The main window, centred in the backdrop.
        left = (screen.width() - kDesignWidth) / 2;
        top = (screen.height() - kDesignHeight) / 2;
        ASSERT_TRUE(screen.waitFor(
            [&] {
                manager.serve(10ms);
                return at(kBelowRods) == kCream;
            },
            15s))
            << "the main window was not painted";
    }

    Rgb at(Point point) const { return screen.pixel(left + point.x, top + point.y); }
    void click(Point point) const { screen.click(left + point.x, top + point.y); }

    // The lesson goes on: a run starts and its bar turns red.
    bool runsAnimation()
    {
        click(kReset);
        click(kStart);
        return screen.waitFor([&] { return at(kUpperBarStart) == kRed; }, 3s);
    }

    Screen screen;
    SessionManager manager;
    std::unique_ptr<Process> process;
    int left = 0, top = 0;
};

TEST_F(InASession, ACancelledLogOutLeavesTheLessonRunningAndTheSessionsEndClosesIt)
{
    click(kStart);
    ASSERT_TRUE(screen.waitFor([&] { return at(kUpperBarStart) == kRed; }, 3s)) << "the run did not start";
    // Nothing to save, and it says so.
    EXPECT_EQ(manager.saveForLogOut(5s), std::optional<bool>(true)) << testing::PrintToString(manager.events());
    manager.cancelLogOut();
    manager.serve(1s);
    EXPECT_TRUE(process->running()) << "the program ended on a log-out that was cancelled";
    EXPECT_TRUE(runsAnimation()) << "the window no longer answers after the cancelled log-out";
    // The session really ends.
    manager.die();
    EXPECT_EQ(process->waitForExit(3s), std::optional<int>(0)) << testing::PrintToString(manager.events());
}

TEST_F(InASession, TheLessonGoesOnWhenTheSessionManagerGoesAway)
{
    click(kStart);
    ASSERT_TRUE(screen.waitFor([&] { return at(kUpperBarStart) == kRed; }, 3s)) << "the run did not start";
    manager.crash();
    Screen::pause(1s);
    ASSERT_TRUE(process->running()) << "the program ended when the session manager went away";
    // Nothing keeps waking it for the dead connection: with the run reset,
    // an idle program uses next to no time even on a loaded machine.
    click(kReset);
    Screen::pause(200ms);
    const auto before = process->cpuTime();
    Screen::pause(2s);
    EXPECT_LT(process->cpuTime() - before, 200ms) << "the program spins on the lost connection";
    EXPECT_TRUE(runsAnimation()) << "the window no longer answers without a session manager";
    click(kClose);
    EXPECT_EQ(process->waitForExit(1s), std::optional<int>(0));
}

} // namespace
