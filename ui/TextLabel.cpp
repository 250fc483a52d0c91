// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Painting and sizing of the window's texts.
#include "TextLabel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QtMath>

#include <algorithm>
#include <utility>

#include "Accessible.h"
#include "Look.h"

namespace {

// How far a glyph's ink may reach beyond its advance, kerning with its
// neighbour included, in pixels: one, at most, for the window's fonts.
constexpr int kInkMargin = 1;

// Whole pixels above and below the baseline, each rounded up from the
// font file's metrics (designMetrics), as the design's text heights were
// measured (31 for the big font, 13 for the window's).
struct Extent {
    int ascent;
    int descent;
};

Extent designExtent(const QFont &font)
{
    const DesignMetrics metrics = designMetrics(font);
    return {qCeil(metrics.ascent), qCeil(metrics.descent)};
}

} // namespace

TextLabel::TextLabel(QWidget *parent)
    : QWidget(parent)
{
    measureFont();
    layOut();
}

void TextLabel::setText(const QString &text)
{
    replaceText(text);
    update(showText());
}

void TextLabel::replaceText(const QString &text)
{
    if (text == m_text)
        return;
    const QString before = std::exchange(m_text, text);
    reportTextChange(this, before);
}

QRect TextLabel::showText()
{
    if (m_shown == m_text)
        return {};
    const QString before = std::exchange(m_shown, m_text);
    const QString &text = m_shown;
    // A readout changes in its last digit or two from tick to tick: the
    // characters before the first that differs stay where they were, and so
    // do those after the last that differs unless they moved (a changed
    // width, or kerning: "0,11" is narrower than "0,10").
    qsizetype head = 0;
    while (head < before.size() && head < text.size() && before[head] == text[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < text.size() - head
           && before[before.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    const int oldLeft = textLeft();
    const int oldFrom = oldLeft + xOf(head);
    const int oldTo = oldLeft + xOf(before.size() - tail);
    const int oldEnd = oldLeft + m_width;
    layOut();
    fitToText();
    const int left = textLeft();
    int from = left + xOf(head);
    int to = left + xOf(text.size() - tail);
    if (left != oldLeft) {
        from = std::min(left, oldLeft);
        to = std::max(left + m_width, oldEnd);
    } else if (to != oldTo) {
        to = std::max(left + m_width, oldEnd);
    }
    from = std::min(from, oldFrom);
    to = std::max(to, oldTo);
    return QRect(from - kInkMargin, 0, to - from + 2 * kInkMargin, height());
}

void TextLabel::layOut()
{
    // The readouts' digits, units and signs are all in the font file, one
    // glyph each: their kerned advances are what shaping would give, at a
    // tenth of its cost.  Anything else is shaped by Qt's text layout.
    m_starts.clear();
    const QList<quint32> glyphs = m_raw.isValid() ? m_raw.glyphIndexesForString(m_shown) : QList<quint32>();
    if (glyphs.size() == m_shown.size() && !glyphs.contains(0)) {
        const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
        QList<QPointF> positions;
        qreal x = 0;
        for (const QPointF &advance : advances) {
            m_starts.append(x);
            positions.append(QPointF(x, m_ascent));
            x += advance.x();
        }
        m_starts.append(x);
        m_width = qRound(x);
        QGlyphRun run;
        run.setRawFont(m_raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        m_glyphs = {run};
        return;
    }
    QTextLayout &layout = m_layout;
    layout.setText(m_shown);
    layout.setFont(font());
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    m_width = qRound(line.horizontalAdvance());
    // On whole pixels below the top, as the design measured the texts.
    const qreal baseline = m_ascent;
    m_glyphs = layout.glyphRuns();
    for (QGlyphRun &run : m_glyphs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position.setY(baseline);
        run.setPositions(positions);
    }
}

int TextLabel::xOf(qsizetype at) const
{
    if (!m_starts.isEmpty())
        return qRound(m_starts[std::min(at, m_starts.size() - 1)]);
    return qRound(m_layout.lineAt(0).cursorToX(int(at)));
}

void TextLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToText();
}

void TextLabel::setAlignRight(bool on)
{
    m_alignRight = on;
    update();
}

int TextLabel::pixelSize() const
{
    return font().pixelSize() > 0 ? font().pixelSize() : 0;
}

void TextLabel::setPixelSize(int pixels)
{
    if (pixels <= 0)
        return;
    QFont f = font();
    f.setPixelSize(pixels);
    setFont(f);
}

QString TextLabel::family() const
{
    return font().family();
}

void TextLabel::setFamily(const QString &family)
{
    QFont f = font();
    f.setFamily(family);
    setFont(f);
}

void TextLabel::measureFont()
{
    m_raw = QRawFont::fromFont(font());
    const Extent extent = designExtent(font());
    m_ascent = extent.ascent;
    m_descent = extent.descent;
}

QSize TextLabel::sizeHint() const
{
    return {m_width, m_ascent + m_descent};
}

void TextLabel::fitToText()
{
    // A resize, even to the same size, makes the window recompute what its
    // opaque children cover: the readouts keep their width for most ticks.
    if (!m_autoSize)
        return;
    const QSize fitting = sizeHint();
    if (fitting != size())
        resize(fitting);
}

int TextLabel::textLeft() const
{
    return m_alignRight ? width() - m_width : 0;
}

void TextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        measureFont();
        layOut();
        fitToText();
        update();
    }
    QWidget::changeEvent(event);
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    // The background is Qt's: the form says which labels fill it.
    QPainter painter(this);
    paintText(painter, event->rect());
}

void TextLabel::paintText(QPainter &painter, const QRect &area) const
{
    // One line from the top.  Only the glyphs that reach into `area` are
    // drawn: a readout's frame repaints a digit or two, and blending a glyph
    // costs more than all the rest of its frame.
    const int left = textLeft();
    if (!area.intersects(QRect(left - kInkMargin, 0, m_width + 2 * kInkMargin, height())))
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    for (QGlyphRun run : m_glyphs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        qsizetype first = 0;
        qsizetype end = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const qreal x = left + positions[i].x();
            const qreal next = i + 1 < glyphs.size() ? left + positions[i + 1].x() : left + m_width;
            if (std::max(x, next) + kInkMargin <= area.left() || std::min(x, next) - kInkMargin > area.right())
                continue;
            if (end == 0)
                first = i;
            end = i + 1;
        }
        if (end == 0)
            continue;
        if (first > 0 || end < glyphs.size()) {
            run.setGlyphIndexes(glyphs.mid(first, end - first));
            run.setPositions(positions.mid(first, end - first));
        }
        painter.drawGlyphRun(QPointF(left, 0), run);
    }
}
