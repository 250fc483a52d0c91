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

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the rectangle over `area` of the widget.
    void paintRectangle(const QRect &area);

private:
    QColor m_fill = Qt::white;
    QColor m_outline = Qt::black;
};
