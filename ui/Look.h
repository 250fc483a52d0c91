// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the program's windows, set once for the whole application.
#pragma once

#include <QStringList>

class QApplication;
class QFont;

// The font files compiled into the program, as resource paths.
const QStringList &designFontFiles();

// The classic desktop style the window was designed in, and the design's
// fonts by name, with their metric twins (Liberation 1.07, carried in the
// program's resources) where those are missing.
void applyDesignLook(QApplication &app);

// The ascent and descent the font file gives for Windows (usWinAscent and
// usWinDescent of its "OS/2" table) at the font's pixel size, unrounded: the
// metrics the window's texts were placed by, and Qt 6.4's own.  Qt 6.8
// rounds them to whole pixels where the font is fully hinted.  Qt's own
// metrics where the file has no such table.
struct DesignMetrics {
    qreal ascent;
    qreal descent;
};
DesignMetrics designMetrics(const QFont &font);
