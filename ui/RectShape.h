// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle with a solid fill and a one-pixel solid outline: the rods
// (white) and the heat bars (red) drawn over them.
#pragma once

#include <QColor>
#include <QWidget>

#include "FramePacer.h"

class RectShape : public QWidget, public FramePart {
    Q_OBJECT
    Q_PROPERTY(QColor fill READ fill WRITE setFill)
    Q_PROPERTY(QColor outline READ outline WRITE setOutline)

public:
    explicit RectShape(QWidget *parent = nullptr);

    QColor fill() const { return m_fill; }
    void setFill(const QColor &color);
    QColor outline() const { return m_outline; }
    void setOutline(const QColor &color);

    void paintPart(QPainter &painter, const QRect &area) const override;
    bool describe(std::string &key, const QRect &area) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the rectangle `shape` of the widget where it lies in `area`.
    void paintRectangle(QPainter &painter, const QRect &shape, const QRect &area) const;
    // Appends what paintRectangle() draws in `area` to `key`.
    void describeRectangle(std::string &key, const QRect &shape, const QRect &area) const;

private:
    QColor m_fill = Qt::white;
    QColor m_outline = Qt::black;
};
