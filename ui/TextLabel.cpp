// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Painting and sizing of the window's texts.
#include "TextLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <string_view>
#include <utility>

#include "Accessible.h"
#include "FramePacer.h"

namespace {

// Whole pixels above and below the baseline, each rounded up from the
// ascent and descent the font file gives for Windows (usWinAscent and
// usWinDescent of its "OS/2" table) at the font's pixel size, as the
// design's text heights were measured (31 for the big font, 13 for the
// window's).  Qt 6.4's metrics are those figures; Qt 6.8 rounds them to
// hinted pixels first, which made the window's texts a pixel shorter.
struct Extent {
    int ascent;
    int descent;
};

Extent designExtent(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() >= 78 && raw.unitsPerEm() > 0) {
        const auto uint16At = [&os2](int at) {
            return (static_cast<uchar>(os2[at]) << 8) | static_cast<uchar>(os2[at + 1]);
        };
        const qreal scale = raw.pixelSize() / raw.unitsPerEm();
        return {qCeil(uint16At(74) * scale), qCeil(uint16At(76) * scale)};
    }
    const QFontMetricsF metrics(font);
    return {qCeil(metrics.ascent()), qCeil(metrics.descent())};
}

// What the readouts and the length's captions are made of.
constexpr std::u16string_view kNumberCharacters = u"0123456789 ,.-\u00B0Ccms";
static_assert(kNumberCharacters.size() == TextLabel::kCharacterCount);

} // namespace

TextLabel::TextLabel(QWidget *parent)
    : QWidget(parent)
{
}

void TextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    const QString before = std::exchange(m_text, text);
    const QSize sizeBefore = size();
    fitToText();
    if (size() != sizeBefore) {
        FramePacer::update(this, rect());
    } else {
        QVarLengthArray<QRect, 4> columns;
        changedColumns(before, columns);
        for (const QRect &cell : columns)
            FramePacer::update(this, cell);
    }
    reportTextChange(this, before);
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

QSize TextLabel::sizeHint() const
{
    const int width = textWidth();  // measures the characters first
    if (m_widths == Widths::Added)
        return {width, m_height};
    const Extent extent = designExtent(font());
    return {width, extent.ascent + extent.descent};
}

int TextLabel::textWidth() const
{
    // Always what QFontMetrics::horizontalAdvance gives, the cheap way when it can.
    if (m_widths == Widths::Unmeasured)
        measureCharacters();
    if (m_widths != Widths::Added)
        return fontMetrics().horizontalAdvance(m_text);
    int width = 0;
    int previous = -1;
    for (const QChar c : m_text) {
        const char16_t code = c.unicode();
        const int slot = code < m_slots.size() ? m_slots[code] : -1;
        if (slot < 0)
            return fontMetrics().horizontalAdvance(m_text);
        width += m_advances[static_cast<std::size_t>(slot)];
        if (previous >= 0)
            width += m_kerning[static_cast<std::size_t>(previous * kCharacterCount + slot)];
        previous = slot;
    }
    return width;
}

int TextLabel::advanceTo(const QString &text, qsizetype end) const
{
    // Where character `end` of `text` begins, -1 if the sum does not know it.
    if (m_widths != Widths::Added)
        return -1;
    int x = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t code = text[i].unicode();
        const int slot = code < m_slots.size() ? m_slots[code] : -1;
        if (slot < 0)
            return -1;
        x += m_advances[static_cast<std::size_t>(slot)];
        if (i + 1 < text.size()) {
            const char16_t nextCode = text[i + 1].unicode();
            const int next = nextCode < m_slots.size() ? m_slots[nextCode] : -1;
            if (next < 0)
                return -1;
            x += m_kerning[static_cast<std::size_t>(slot * kCharacterCount + next)];
        }
    }
    return x;
}

void TextLabel::changedColumns(const QString &before, QVarLengthArray<QRect, 4> &columns) const
{
    // A readout's text changes in a digit or two from tick to tick: only the
    // columns of the changed characters are painted again, each character's
    // own.  The characters before and after them stand where they stood.
    const qsizetype shorter = std::min(before.size(), m_text.size());
    qsizetype first = 0;
    while (first < shorter && before[first] == m_text[first])
        ++first;
    qsizetype same = 0;
    while (same < shorter - first && before[before.size() - 1 - same] == m_text[m_text.size() - 1 - same])
        ++same;
    const int rightBefore = advanceTo(before, before.size() - same);
    const int right = advanceTo(m_text, m_text.size() - same);
    const int widthBefore = advanceTo(before, before.size());
    const int widthNow = advanceTo(m_text, m_text.size());
    // Right-aligned text moves with its width; so does what follows a change
    // that is not as wide as what it replaces.
    if (rightBefore < 0 || right < 0 || widthBefore < 0 || widthNow < 0 || rightBefore != right
        || (m_alignRight && widthBefore != widthNow)) {
        columns.append(rect());
        return;
    }
    const int origin = m_alignRight ? width() - widthNow : 0;
    // A changed character's columns: its old glyph's ink and its new one's,
    // each where it stands (the character before the first changed one
    // kerns with it).
    auto ink = [&](const QString &text, qsizetype i) {
        if (i >= text.size())
            return QRect();
        const auto slot = static_cast<std::size_t>(m_slots[text[i].unicode()]);
        if (m_inkLeft[slot] == m_inkRight[slot])
            return QRect();  // a space
        const int x = origin + advanceTo(text, i);
        return QRect(x + m_inkLeft[slot], 0, m_inkRight[slot] - m_inkLeft[slot], height());
    };
    const qsizetype end = std::max(before.size(), m_text.size()) - same;
    for (qsizetype i = first; i < end; ++i) {
        const QRect oldInk = i < before.size() - same ? ink(before, i) : QRect();
        const QRect newInk = i < m_text.size() - same ? ink(m_text, i) : QRect();
        const QRect cell = (oldInk | newInk) & rect();
        if (!cell.isEmpty())
            columns.append(cell);
    }
}

void TextLabel::measureCharacters() const
{
    m_widths = Widths::Shaped;
    // Every ordered pair of the characters, shaped as one text: each
    // character must advance by a whole number of pixels alone, and before
    // any other by that plus the pair's own whole-pixel kerning, the same
    // wherever the pair stands.
    QString pairs;
    for (const char16_t first : kNumberCharacters) {
        for (const char16_t second : kNumberCharacters) {
            pairs += QChar(first);
            pairs += QChar(second);
        }
    }
    QTextLayout layout(pairs, font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // One run of one glyph per character: no fallback font, no ligature.
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != pairs.size())
        return;
    const QList<QPointF> positions = runs.front().positions();
    auto whole = [](qreal pixels) { return pixels == qRound(pixels) && qAbs(pixels) < 1000; };

    const QFontMetricsF metrics(font());
    std::array<int, 256> slotOfCode;
    slotOfCode.fill(-1);
    std::array<qint16, kCharacterCount> advances{};
    for (std::size_t slot = 0; slot < kCharacterCount; ++slot) {
        const qreal advance = metrics.horizontalAdvance(QChar(kNumberCharacters[slot]));
        if (!whole(advance))
            return;
        advances[slot] = static_cast<qint16>(qRound(advance));
        slotOfCode[kNumberCharacters[slot]] = static_cast<int>(slot);
    }
    std::array<qint16, kCharacterCount * kCharacterCount> kerning{};
    std::array<bool, kCharacterCount * kCharacterCount> seen{};
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const int slot = slotOfCode[pairs[i].unicode()];
        const bool last = i + 1 == pairs.size();
        const qreal advance = (last ? positions.front().x() + line.naturalTextWidth() : positions[i + 1].x())
                              - positions[i].x() - advances[static_cast<std::size_t>(slot)];
        if (!whole(advance))
            return;
        if (last) {
            if (advance != 0)
                return;
            continue;
        }
        const auto pair = static_cast<std::size_t>(slot * kCharacterCount + slotOfCode[pairs[i + 1].unicode()]);
        if (seen[pair] && kerning[pair] != qRound(advance))
            return;
        seen[pair] = true;
        kerning[pair] = static_cast<qint16>(qRound(advance));
    }
    const QList<quint32> glyphIndexes = runs.front().glyphIndexes();
    for (qsizetype i = 0; i < pairs.size(); i += 2 * static_cast<qsizetype>(kCharacterCount))
        m_glyphs[static_cast<std::size_t>(slotOfCode[pairs[i].unicode()])] = glyphIndexes[i];
    m_rawFont = runs.front().rawFont();
    m_slots = slotOfCode;
    m_advances = advances;
    m_kerning = kerning;
    const Extent extent = designExtent(font());
    m_baseline = extent.ascent;
    m_height = extent.ascent + extent.descent;
    measureInk();
    ++m_measuring;
    m_widths = Widths::Added;
}

void TextLabel::measureInk() const
{
    // Where each character's glyph puts ink, as drawn at this pixel density,
    // from where it stands: each glyph drawn alone, its columns with any ink
    // found.
    const qreal ratio = devicePixelRatioF();
    const int pad = m_height + 2;
    int overhang = 0;
    for (std::size_t slot = 0; slot < kCharacterCount; ++slot) {
        QImage ink(QSize(m_advances[slot] + 2 * pad, m_height) * ratio, QImage::Format_Alpha8);
        ink.setDevicePixelRatio(ratio);
        ink.fill(0);
        {
            QPainter painter(&ink);
            QGlyphRun run;
            run.setRawFont(m_rawFont);
            run.setGlyphIndexes({m_glyphs[slot]});
            run.setPositions({QPointF(pad, m_baseline)});
            painter.setPen(Qt::black);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
        int left = ink.width(), right = -1;
        for (int y = 0; y < ink.height(); ++y) {
            const uchar *line = ink.constScanLine(y);
            for (int x = 0; x < ink.width(); ++x) {
                if (line[x]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        if (right < 0) {
            m_inkLeft[slot] = m_inkRight[slot] = 0;  // a space
            continue;
        }
        m_inkLeft[slot] = static_cast<qint16>(qFloor(left / ratio) - pad);
        m_inkRight[slot] = static_cast<qint16>(qCeil((right + 1) / ratio) - pad);
        overhang = std::max({overhang, -m_inkLeft[slot], m_inkRight[slot] - m_advances[slot]});
    }
    // A glyph whose ink reaches into columns is always among those drawn
    // there, also where the window smooths text for subpixels, which spreads
    // ink by less than a pixel further.
    m_inkOverhang = overhang + 1;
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

void TextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_widths = Widths::Unmeasured;
        fitToText();
    }
    QWidget::changeEvent(event);
}

bool TextLabel::event(QEvent *event)
{
    // On another screen the font may be hinted otherwise.
    if (event->type() == QEvent::ScreenChangeInternal)
        m_widths = Widths::Unmeasured;
    return QWidget::event(event);
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintText(painter, event->rect());
}

void TextLabel::paintPart(QPainter &painter, const QRect &area) const
{
    if (autoFillBackground())
        painter.fillRect(area, palette().brush(backgroundRole()));
    painter.setFont(font());
    paintText(painter, area);
}

template <typename Visit>
bool TextLabel::forEachGlyph(const QRect &columns, Visit visit) const
{
    // Each glyph of the text that reaches into `columns`, with where its pen
    // position lies on the baseline; false where the measured characters do
    // not tell.
    if (m_widths == Widths::Unmeasured)
        measureCharacters();
    if (m_widths != Widths::Added)
        return false;
    int at = m_alignRight ? width() - textWidth() : 0;
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const char16_t code = m_text[i].unicode();
        const int slot = code < m_slots.size() ? m_slots[code] : -1;
        const char16_t nextCode = i + 1 < m_text.size() ? m_text[i + 1].unicode() : u'0';
        const int next = nextCode < m_slots.size() ? m_slots[nextCode] : -1;
        if (slot < 0 || next < 0)
            return false;
        // Glyphs wholly outside the columns are left out.
        const int advance = m_advances[static_cast<std::size_t>(slot)];
        if (at + advance + m_inkOverhang > columns.left() && at - m_inkOverhang <= columns.right())
            visit(m_glyphs[static_cast<std::size_t>(slot)], at, static_cast<std::size_t>(slot));
        at += advance;
        if (i + 1 < m_text.size())
            at += m_kerning[static_cast<std::size_t>(slot * kCharacterCount + next)];
    }
    return true;
}

void TextLabel::paintText(QPainter &painter, const QRect &columns) const
{
    // One line from the top, left or right aligned.  Drawn at a point rather
    // than laid out in a rectangle: the readouts change a hundred times a
    // second, and this is the cheap way.
    painter.setPen(palette().color(QPalette::WindowText));
    // A text of the measured characters is drawn from the glyphs and places
    // the measuring found, without shaping it again.
    if (!m_text.isEmpty()) {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        glyphs.reserve(m_text.size());
        positions.reserve(m_text.size());
        const bool known = forEachGlyph(columns, [&](quint32 glyph, int x, std::size_t) {
            glyphs.append(glyph);
            positions.append(QPointF(x, m_baseline));
        });
        if (known) {
            if (glyphs.isEmpty())
                return;
            QGlyphRun run;
            run.setRawFont(m_rawFont);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
            return;
        }
    }
    const int x = m_alignRight ? width() - textWidth() : 0;
    painter.drawText(x, designExtent(font()).ascent, m_text);
}

bool TextLabel::describe(std::string &key, const QRect &area) const
{
    const QBrush background = palette().brush(backgroundRole());
    if (autoFillBackground() && background.style() != Qt::SolidPattern)
        return false;
    FramePart::append(key, autoFillBackground() ? background.color().rgba64() : QRgba64());
    FramePart::append(key, autoFillBackground());
    FramePart::append(key, palette().color(QPalette::WindowText).rgba64());
    FramePart::append(key, area.size());
    if (m_text.isEmpty())
        return true;
    // The glyphs from the same measuring whose ink reaches into the area,
    // where they stand in it.
    FramePart::append(key, m_measuring);
    FramePart::append(key, m_baseline - area.top());
    return forEachGlyph(area, [&](quint32 glyph, int x, std::size_t slot) {
        if (x + m_inkRight[slot] <= area.left() || x + m_inkLeft[slot] > area.right())
            return;
        FramePart::append(key, glyph);
        FramePart::append(key, x - area.left());
    });
}
