// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the program's windows, set once for the whole application.
#pragma once

#include <QStringList>

class QApplication;

// The font files compiled into the program, as resource paths.
const QStringList &designFontFiles();

// The classic desktop style the window was designed in, and the design's
// fonts by name, with their metric twins (Liberation 1.07, carried in the
// program's resources) where those are missing.
void applyDesignLook(QApplication &app);
