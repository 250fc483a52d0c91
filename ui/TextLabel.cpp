// Painting and sizing of the window's texts.
#include "TextLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QtMath>
#include <QPainter>

#include <utility>

#include "Accessible.h"

TextLabel::TextLabel(QWidget *parent)
    : QWidget(parent)
{
}

void TextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    const QString before = std::exchange(m_text, text);
    fitToText();
    update();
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
    // Whole pixels above and below the baseline, each rounded up, as the
    // design's text heights were measured (31 for the big font, 13 for the
    // window's).
    const QFontMetricsF metrics(font());
    return {fontMetrics().horizontalAdvance(m_text), qCeil(metrics.ascent()) + qCeil(metrics.descent())};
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
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}

void TextLabel::paintEvent(QPaintEvent *)
{
    // One line from the top, left or right aligned.  Drawn at a point rather
    // than laid out in a rectangle: the readouts change a hundred times a
    // second, and this is the cheap way.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    const int x = m_alignRight ? width() - metrics.horizontalAdvance(m_text) : 0;
    painter.drawText(x, qCeil(QFontMetricsF(font()).ascent()), m_text);
}
