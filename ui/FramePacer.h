// Paints the running animation in frames of 55 a second, not on every tick.
//
// The run control writes the readouts and the bars on every 10 ms tick, and
// each write asks the window for a repaint.  Painting and sending a hundred
// pictures a second to the X server cost several times what the ticks do,
// and a 60 Hz screen shows at most sixty of them.  While the animation runs,
// the pacer lets the window paint after eleven ticks out of twenty (mostly
// every 20 ms, now and then 10: 55 frames a second, as smooth as the bars'
// pixel steps need, with room for a dropped frame above 50) and holds a
// repaint asked for between them until the next frame.  The pattern counts
// ticks, not clock time, so a slow or loaded machine drops frames together
// with the ticks it drops, and instruction counts under a profiler are the
// same as at full speed.
// When the animation stops, whatever is held is painted at once.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class FramePacer : public QObject {
    Q_OBJECT

public:
    // `content` is the widget the animation changes; its window's repaints are paced.
    explicit FramePacer(QWidget *content);

    void setRunning(bool on);
    // To be called after every tick has written what it writes.
    void tickDone();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintHeld();

    QWidget *m_content;
    QPointer<QWidget> m_window;  // whose update requests are being held
    bool m_running = false;
    bool m_frameDue = false;     // the last tick ends a frame
    bool m_held = false;         // a repaint waits for the next frame
    int m_tick = 0;              // ticks since the animation started, modulo the cycle
};
