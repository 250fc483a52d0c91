// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the program's windows, set once for the whole application.
#pragma once

class QApplication;

// The classic desktop style the window was designed in, and the design's
// fonts by name, with their metric twins where those are missing.
void applyDesignLook(QApplication &app);
