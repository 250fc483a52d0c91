// Painting of the rectangle shapes.
#include "RectShape.h"

#include <QPainter>

RectShape::RectShape(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RectShape::setFill(const QColor &color)
{
    m_fill = color;
    update();
}

void RectShape::setOutline(const QColor &color)
{
    m_outline = color;
    update();
}

void RectShape::paintEvent(QPaintEvent *)
{
    paintRectangle(rect());
}

void RectShape::paintRectangle(const QRect &area)
{
    // Filled rectangles rather than a stroked outline: the frame stays one
    // logical pixel, inside the shape, and sharp at any pixel density.  A
    // shape one or two pixels wide is all frame.
    QPainter painter(this);
    painter.fillRect(area, m_outline);
    painter.fillRect(area.adjusted(1, 1, -1, -1), m_fill);
}
