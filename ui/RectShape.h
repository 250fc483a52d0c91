// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle with a solid fill and a one-pixel solid outline: the rods
// (white) and the heat bars (red) drawn over them.
#pragma once

#include <QColor>
#include <QWidget>

class RectShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor fill READ fill WRITE setFill)
    Q_PROPERTY(QColor outline READ outline WRITE setOutline)

public:
    explicit RectShape(QWidget *parent = nullptr);

    QColor fill() const { return m_fill; }
    void setFill(const QColor &color);
    QColor outline() const { return m_outline; }
    void setOutline(const QColor &color);

    // Draws what lies in `area` (in the widget's coordinates) of the shape,
    // with `painter` placed at the widget.
    virtual void paintShape(QPainter &painter, const QRect &area) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the rectangle `shape` of the widget where it lies in `area`.
    void paintRectangle(QPainter &painter, const QRect &shape, const QRect &area) const;

private:
    QColor m_fill = Qt::white;
    QColor m_outline = Qt::black;
};
