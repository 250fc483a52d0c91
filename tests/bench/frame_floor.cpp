// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What Qt itself costs for the animation's frames: a window of the
// program's size whose 10 ms precise timer, on eleven of every twenty ticks,
// repaints in each rod's row what a frame of a run changes there, the
// ordinary way: the bar's new column filled red, and the time readout's box
// filled and its text drawn with QPainter::drawText.  With --fill-only the
// boxes are only filled, the least a widget can paint for them.  No run, no
// model, no accessibility.  The benchmark runs it beside the bare timer.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "FormSize.h"

constexpr QColor kCream{0xF7, 0xF7, 0xEF};
constexpr int kBarHeight = 65, kBarLeft = 78, kBarLength = 593;
const QRect kTimeBox{601, 32, 80, 31};  // in the row, where the time readout is

class Row : public QWidget {
public:
    Row(QWidget *parent, int top, bool fillOnly) : QWidget(parent), m_fillOnly(fillOnly)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(kBarLeft, top, kBarLength + kTimeBox.width() + 10, kBarHeight);
        QFont font(QStringLiteral("Liberation Sans Narrow"));
        font.setPixelSize(27);
        setFont(font);
    }

    void frame(int ticks)
    {
        m_time = QLocale().toString(ticks / 100.0, 'f', 2) + QStringLiteral(" s");
        update(kTimeBox);
        m_bar = m_bar % kBarLength + 1;
        update(m_bar - 1, 0, 1, kBarHeight);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        for (const QRect &rect : event->region())
            painter.fillRect(rect, kCream);
        painter.fillRect(0, 0, m_bar, kBarHeight, Qt::red);
        if (!m_fillOnly)
            painter.drawText(kTimeBox, Qt::AlignLeft | Qt::AlignVCenter, m_time);
    }

private:
    const bool m_fillOnly;
    QString m_time;
    int m_bar = 0;
};

// The timer's work, by a name the benchmark's profile counts ticks by.
struct Frames {
    Row &upper, &lower;
    int ticks = 0;
    Q_NEVER_INLINE void tick()
    {
        ++ticks;
        if (ticks % 20 % 2 == 0 && ticks % 20 != 0)  // eleven of twenty
            return;
        upper.frame(ticks);
        lower.frame(ticks);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool fillOnly = app.arguments().contains(QStringLiteral("--fill-only"));
    QWidget window;
    window.setFixedSize(kFormWidth, kFormHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, kCream);
    window.setPalette(palette);
    Row upper(&window, 203, fillOnly), lower(&window, 331, fillOnly);
    Frames frames{upper, lower};
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { frames.tick(); });
    window.show();
    timer.start();
    return app.exec();
}
