// Painting and sizing of the window's texts.
#include "TextLabel.h"

#include <QEvent>
#include <QPainter>

TextLabel::TextLabel(QWidget *parent)
    : QWidget(parent)
{
}

void TextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    fitToText();
    update();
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
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

void TextLabel::fitToText()
{
    if (m_autoSize)
        resize(sizeHint());
}

void TextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}

void TextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const Qt::Alignment horizontal = m_alignRight ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(rect(), int(horizontal | Qt::AlignTop | Qt::TextSingleLine), m_text);
}
