// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A heat bar: the red rectangle that grows along a rod from its hot end.
//
// The widget covers the whole rod and never changes its size; it draws the
// bar over the left `barWidth` pixels and leaves the rest to the rod beneath.
// A bar grows a pixel every few ticks of the animation: repainting the
// columns that change, instead of resizing a widget (which repaints all of
// it), is what keeps the animation cheap.
#pragma once

#include "RectShape.h"

class HeatBar : public RectShape {
    Q_OBJECT
    Q_PROPERTY(int barWidth READ barWidth WRITE setBarWidth)

public:
    explicit HeatBar(QWidget *parent = nullptr);

    int barWidth() const { return m_barWidth; }
    // Shows a bar `pixels` wide, repainting the columns that changed.
    void setBarWidth(int pixels);
    // Takes the width and returns the columns, in the widget's coordinates,
    // that now look different; repaints nothing.
    QRect replaceBarWidth(int pixels);

    void paintShape(QPainter &painter, const QRect &area) const override;

private:
    int m_barWidth = 0;
};
