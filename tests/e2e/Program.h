// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as the end-to-end tests and the whole-program benchmark
// meet it: started with an environment, found on the screen by its pixels
// once its main window is painted, and clicked, hovered and read at named
// points of the main window.  Points are in the window's design pixels
// (816 × 450); the fixture maps them to the screen through where the window
// was found and the scale it is drawn at (1, 2, or scaled down to fit a
// small screen), so a test reads as a scenario:
//
//     program.click(kStart);
//     EXPECT_TRUE(program.waitForColour(kUpperBarStart, kRed, 3s));
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Desktop.h"
#include "ui/FormSize.h"

namespace e2e {

// A point of the main window in design pixels.
struct Point {
    int x, y;
};

// The controls, by the centre of what a user clicks.
inline constexpr Point kStart{218 + 37, 56 + 12};
inline constexpr Point kPause{218 + 37, 96 + 12};
inline constexpr Point kReset{218 + 37, 136 + 12};
inline constexpr Point kClose{797, 13};
inline constexpr Point kCommentary{704 + 47, 24 + 13};
inline constexpr Point kStopCommentary{704 + 12, 64 + 13};
// The rods: the first column inside each frame turns red on the run's
// eleventh tick; the last column inside each frame at the rod's end.
inline constexpr Point kUpperBarStart{79, 203 + 32};
inline constexpr Point kUpperBarEnd{78 + 117, 203 + 32};
inline constexpr Point kLowerBarStart{79, 331 + 32};
inline constexpr Point kLowerBarEnd{78 + 591, 331 + 32};
inline constexpr Point kInsideUpperRod{100, 230};
inline constexpr Point kUpperRodFrame{78, 230};
// Plain window colour under both rods.
inline constexpr Point kBelowRods{400, 430};

inline constexpr int kDesignWidth = kFormWidth;
inline constexpr int kDesignHeight = kFormHeight;

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
inline constexpr Rgb kCream{0xF7, 0xF7, 0xEF};
inline constexpr Rgb kRed{0xFF, 0, 0};

using Environment = std::map<std::string, std::string>;

// What the program is normally started with in the tests: Czech texts, X11.
Environment czechOnX11();
// An environment completed for a start on `screen`: its display, no
// session bus of the program's own making unless the tests have one, and,
// unless it names one, a new empty data folder (XDG_DATA_HOME) for the
// measurement sheet's file.
Environment environmentFor(const Screen &screen, Environment environment);

class Program {
public:
    // Starts the program and waits up to `timeout` for its main window to be
    // painted inside `area` (the whole screen if empty): the window colour
    // within a rectangle of the window's size.  `failure()` then
    // says what went wrong, or is empty.
    Program(const Screen &screen, const Environment &environment = czechOnX11(),
            std::chrono::milliseconds timeout = std::chrono::seconds(15), std::optional<Rect> area = std::nullopt);

    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    const std::string &failure() const { return m_failure; }
    Process &process() { return *m_process; }

    // From the start of the process to the painted window found on screen.
    std::chrono::milliseconds startUp() const { return m_startUp; }

    // The main window on screen, in screen pixels, and its scale: 1 or 2,
    // or 0 where it is shown scaled down to fit a screen (then `factor()`).
    Rect window() const { return m_window; }
    int scale() const { return m_scale; }
    double factor() const { return double(m_window.width) / kDesignWidth; }
    // The part of the screen the program was looked for in.
    Rect area() const { return m_area; }

    // A design point's screen position: the centre of its design pixel.
    std::pair<int, int> onScreen(Point point) const;

    Rgb at(Point point) const;
    bool waitForColour(Point point, Rgb colour, std::chrono::milliseconds timeout) const;
    void click(Point point) const;
    void moveTo(Point point) const;

    // Looks for the painted main window again, in a new area if given (the
    // screen changed); true when found within `timeout`.
    bool find(std::chrono::milliseconds timeout, std::optional<Rect> area = std::nullopt);

private:
    std::optional<Rect> locate() const;

    const Screen &m_screen;
    std::unique_ptr<Process> m_process;
    std::string m_failure;
    std::chrono::milliseconds m_startUp{0};
    Rect m_area{};
    Rect m_window{};
    int m_scale = 1;
};

} // namespace e2e

namespace e2e {
// Whether the test command demands that every end-to-end test runs
// (RODHEAT_E2E_REQUIRED=1): then a missing service fails the test.
bool runRequired();
} // namespace e2e

// Ends a test that cannot run for want of a service.  Skipped, which the
// test program reports to CTest as a skip (status 77) if nothing failed,
// never as passed; failed when the test command demands that it runs.
#define E2E_CANNOT_RUN(why)                                                                                  \
    do {                                                                                                     \
        if (e2e::runRequired())                                                                              \
            FAIL() << "required end-to-end test could not run: " << why;                                     \
        else                                                                                                 \
            GTEST_SKIP() << "end-to-end test skipped, cannot run: " << why;                                  \
    } while (false)
