// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's size in design pixels, as its form description
// (resources/Main.ui) gives it.  The window checks that the two agree; the
// program, the projector scale and the tests take the size from here.
#pragma once

inline constexpr int kFormWidth = 816;
inline constexpr int kFormHeight = 450;
