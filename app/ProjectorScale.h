// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The scale the program draws at on a projector.  Qt takes a screen's scale
// only from its environment, and only when it starts, so the factors are set
// in QT_SCREEN_SCALE_FACTORS before the application starts (X11), or the
// program starts itself again with them before its first window (Wayland).
// A screen smaller than the window is the backdrop's business (ui/Pozadi).
#pragma once

#include <string>
#include <vector>

struct NamedScreen {
    std::string name;
    int width = 0, height = 0;  // pixels at scale 1
};

// QT_SCREEN_SCALE_FACTORS for these screens: "name=2" for every projector
// (at least twice the window's size, ui/FormSize.h), joined by ";"; empty if none.
std::string projectorFactorsFor(const std::vector<NamedScreen> &screens);

// On X11, before the application starts: the factors for every RandR
// monitor, read from the X server directly so that the program need not
// start itself again.  Qt names its screens after the RandR monitors.
void chooseProjectorScaleOnX11();

// Elsewhere (Wayland), once the application has its screens and before any
// window: starts the program again with the factors for every output, so
// that the window is at twice its size on a projector wherever the
// compositor puts it.  Returns when no factor is needed or the start failed.
void restartScaledForProjectors(char *const *arguments);
