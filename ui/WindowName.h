// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 name of a top-level window, in the form every window manager and
// task bar reads, whatever the C library's locale.
#pragma once

class QWidget;

// Writes the window's title into its X11 WM_NAME as compound text, made
// from UTF-8 whatever the C library's locale (Qt converts through it, and a
// locale the C library does not know garbles the name).  Does nothing off X11.
void nameX11Window(QWidget &window);
