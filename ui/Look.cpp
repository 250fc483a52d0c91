// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style and font names.
#include "Look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QProxyStyle>
#include <QRawFont>
#include <QStyleFactory>

namespace {

// The desktop style with its texts placed as the window was designed: a
// line centred, or set to the top or bottom of its box, by the font file's
// metrics rather than Qt's, which newer Qt rounds (a button's caption came
// a pixel lower).  Where the two agree, as under Qt 6.4, nothing moves.
class DesignStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole) const override
    {
        const qreal shift = text.contains(QLatin1Char('\n')) ? 0 : baselineShift(*painter, flags);
        if (shift == 0) {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
            return;
        }
        painter->save();
        painter->translate(0, shift);
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        painter->restore();
    }

private:
    // How far the design's baseline lies below Qt's for a line in a box:
    // a centred line's baseline is at half the box plus half of ascent
    // less descent.  Qt keeps metrics in 64ths of a pixel.
    static qreal baselineShift(const QPainter &painter, int flags)
    {
        const auto in64ths = [](qreal pixels) { return qRound(pixels * 64) / 64.0; };
        const DesignMetrics design = designMetrics(painter.font());
        const QFontMetricsF qt(painter.font(), painter.device());
        const qreal ascent = in64ths(design.ascent) - qt.ascent(), descent = in64ths(design.descent) - qt.descent();
        if (flags & Qt::AlignTop)
            return ascent;
        if (flags & Qt::AlignBottom)
            return -descent;
        if (flags & Qt::AlignVCenter)
            return (ascent - descent) / 2;
        return 0;
    }
};

} // namespace

DesignMetrics designMetrics(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() >= 78 && raw.unitsPerEm() > 0) {
        const auto uint16At = [&os2](int at) {
            return (static_cast<uchar>(os2[at]) << 8) | static_cast<uchar>(os2[at + 1]);
        };
        const qreal scale = raw.pixelSize() / raw.unitsPerEm();
        return {uint16At(74) * scale, uint16At(76) * scale};
    }
    const QFontMetricsF metrics(font);
    return {metrics.ascent(), metrics.descent()};
}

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
        app.setStyle(new DesignStyle(style));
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
