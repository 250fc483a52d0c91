// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style and font names.
#include "Look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>

const QStringList &designFontFiles()
{
    static const QStringList files = {
        QStringLiteral(":/fonts/LiberationSans-Regular.ttf"),
        QStringLiteral(":/fonts/LiberationSansNarrow-Regular.ttf"),
    };
    return files;
}

void applyDesignLook(QApplication &app)
{
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
        app.setStyle(style);
    // The window was laid out with Liberation 1.07; newer releases of the
    // family draw some texts a pixel wider or taller, which no longer fit
    // the labels.  The program carries the files it was laid out with, and
    // Of two fonts of one family and style Qt draws with the one it was told
    // of last: the system's fonts are read in first, so that the carried
    // ones come after them.
    QFontDatabase::families();
    for (const QString &file : designFontFiles()) {
        if (QFontDatabase::addApplicationFont(file) < 0)
            qWarning("could not load the font %s", qPrintable(file));
    }
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}
