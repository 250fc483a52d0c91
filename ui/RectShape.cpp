// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of the rectangle shapes.
#include "RectShape.h"

#include <QPaintEvent>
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

void RectShape::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintShape(painter, event->rect());
}

void RectShape::paintShape(QPainter &painter, const QRect &area) const
{
    paintRectangle(painter, rect(), area);
}

void RectShape::paintRectangle(QPainter &painter, const QRect &shape, const QRect &area) const
{
    // Filled rectangles rather than a stroked outline: the frame stays one
    // logical pixel, inside the shape, and sharp at any pixel density.  A
    // shape one or two pixels wide is all frame.  Only what lies in `area`
    // is filled: a bar grows by a column or two at a time.
    // Under a clip of several rectangles even an empty fill costs.
    if (const QRect outline = shape & area; !outline.isEmpty())
        painter.fillRect(outline, m_outline);
    if (const QRect inside = shape.adjusted(1, 1, -1, -1) & area; !inside.isEmpty())
        painter.fillRect(inside, m_fill);
}
