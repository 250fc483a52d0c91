// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's numbers that the run control and the in-memory window
// rely on.  The window itself takes them from its form description
// (resources/Main.ui, the timer in ui/Main.cpp); a widget test checks that
// the window built from it agrees with these, so change both together.
#pragma once

namespace heat::form {

// Drawn widths in pixels: the upper rod (20 cm, never changed) and the lower
// rod at its full 100 cm, which scales with the length slider.
constexpr int kUpperRodPixels = 119;
constexpr int kFullRodPixels = 593;

// The length slider `trcS2`, in tenths of a centimetre.
constexpr int kLengthMinimum = 200;
constexpr int kLengthMaximum = 1000;
constexpr int kLengthAtStart = 1000;

// The speed slider `TrackBar1`: 0 half, 1 normal, 2 ten-fold.
constexpr int kSpeedMinimum = 0;
constexpr int kSpeedMaximum = 2;
constexpr int kSpeedAtStart = 1;

// The interval of the tick timer `Timer1`: one tick is a hundredth of a
// second of simulated time at normal speed.
constexpr int kTickMilliseconds = 10;

} // namespace heat::form
