// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of the heat bars.
#include "HeatBar.h"

#include <QPainter>

#include <algorithm>

HeatBar::HeatBar(QWidget *parent)
    : RectShape(parent)
{
    // Beyond the bar the rod shows through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void HeatBar::setBarWidth(int pixels)
{
    update(replaceBarWidth(pixels));
}

QRect HeatBar::replaceBarWidth(int pixels)
{
    pixels = std::max(pixels, 0);
    if (pixels == m_barWidth)
        return {};
    // Between the old and the new right edge everything changes, and so does
    // the old edge column itself: it was the frame and becomes fill, or the
    // other way round.
    const int from = std::max(std::min(pixels, m_barWidth) - 1, 0);
    const int to = std::max(pixels, m_barWidth);
    m_barWidth = pixels;
    return QRect(from, 0, to - from, height());
}

void HeatBar::paintShape(QPainter &painter, const QRect &area) const
{
    if (m_barWidth > 0)
        paintRectangle(painter, QRect(0, 0, m_barWidth, height()), area);
}
