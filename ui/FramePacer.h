// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the running animation in frames of 55 a second, not on every tick.
//
// The run control writes the readouts and the bars on every 10 ms tick.
// Painting and sending a hundred pictures a second to the X server cost
// several times what the ticks do, and a 60 Hz screen shows at most sixty of
// them.  While the animation runs, the pacer paints after eleven ticks out of
// twenty (mostly every 20 ms, now and then 10: 55 frames a second, as smooth
// as the bars' pixel steps need, with room for a dropped frame above 50).
// The pattern counts ticks, not clock time, so a slow or loaded machine
// drops frames together with the ticks it drops, and instruction counts under
// a profiler are the same as at full speed.
//
// The readouts and the bars ask for their repaints through update() below.
// While the animation runs, the pacer keeps what they ask for and draws it
// itself at the next frame, straight into the window's back buffer, and
// sends just that to the screen: going through the window's own repaint
// (an event posted and the thread woken on every tick, every widget's paint
// set up anew, the whole tree of widgets walked for what covers what) costs
// several times the drawing.  It does so only where the picture is plain: the
// content's own solid background with nothing over it but parts that can
// draw themselves (FramePart); anywhere else it hands the repaint to Qt.
// Any other repaint the window asks for meanwhile is held until the next
// frame.  When the animation stops, whatever is kept or held is painted at
// once.
#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVarLengthArray>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class QPainter;
class QWidget;

// A widget the pacer can draw into a frame itself: a child of the content
// with no children of its own, all it shows drawn by paintPart().
class FramePart {
public:
    // Draws `area` (in the widget's coordinates) of the widget, its own
    // background included, with `painter` placed at the widget: what the
    // widget's own painting puts there.  What it draws beyond `area` is not
    // used, and nothing is drawn beyond the widget.
    virtual void paintPart(QPainter &painter, const QRect &area) const = 0;

    // Appends to `key` all that decides how `area` (in the widget's
    // coordinates) looks, as far as paintPart() draws it, placed relative to
    // the area; false if that cannot be told.  Two areas with the same key
    // look the same, pixel for pixel, so the pacer keeps what it drew.
    virtual bool describe(std::string &key, const QRect &area) const = 0;

    // Appends the bytes of `value` to `key`.
    template <typename T>
    static void append(std::string &key, const T &value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        key.append(reinterpret_cast<const char *>(&value), sizeof value);
    }

protected:
    ~FramePart() = default;
};

class FramePacer : public QObject {
    Q_OBJECT

public:
    // `content` is the widget the animation changes; its window's repaints are paced.
    explicit FramePacer(QWidget *content);
    ~FramePacer() override;

    void setRunning(bool on);
    // To be called after every tick, or batch of `ticks` ticks, has written
    // what it writes.
    void tickDone(int ticks = 1);

    // Asks for `rect` of `part`, a FramePart, to be painted again: with the
    // next frame while the animation of its parent runs, otherwise as
    // QWidget::update() does.
    static void update(QWidget *part, const QRect &rect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void handToWindow(QWidget *part, const QRect &rect);
    void paintFrame();
    bool paintDirectly(const QVarLengthArray<std::pair<QWidget *, QRect>, 8> &areas);
    bool paintsAsTheWindow(QWidget *widget, const FramePart *part, qreal ratio);
    void paintHeld();

    struct Check {
        const QWidget *part;
        qreal ratio;
        bool matches;
    };

    QWidget *m_content;
    QPointer<QWidget> m_window;  // whose update requests are being held
    bool m_running = false;
    bool m_frameDue = false;     // the last tick ends a frame
    bool m_held = false;         // a repaint waits for the next frame
    int m_tick = 0;              // ticks since the animation started, modulo the cycle
    // What the parts asked to have painted since the last frame.
    std::vector<std::pair<QPointer<QWidget>, QRect>> m_kept;
    // Which parts paint here as the window paints them, this run.
    std::vector<Check> m_checked;
    QImage m_scratch;  // where a frame's rectangles are drawn before they are copied in
    // What rectangles looked like, by their parts' description: the
    // readouts' last digits and the bars' edges come back again and again.
    QCache<QByteArray, QImage> m_looks;
};
