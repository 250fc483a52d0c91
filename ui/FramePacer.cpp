// Frame pacing of the animation.
#include "FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Eleven frames for every twenty ticks: 55 frames a second at 100 ticks a
// second, mostly 20 ms apart.  Fifty is the least that still moves smoothly,
// and a loaded machine drops a frame now and then: the five more keep it
// above fifty; sixty cost a tenth more for no motion a class could tell apart.
constexpr int kTicksPerCycle = 20;
constexpr int kFramesPerCycle = 11;

} // namespace

FramePacer::FramePacer(QWidget *content)
    : QObject(content)
    , m_content(content)
{
}

void FramePacer::setRunning(bool on)
{
    if (on == m_running)
        return;
    m_running = on;
    if (on) {
        // The window is looked up now: the content may have moved into
        // another window since the pacer was made.
        // What the handler that starts the animation changes is painted at once.
        m_tick = 0;
        m_frameDue = true;
        QWidget *window = m_content->window();
        if (window != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = window;
            m_window->installEventFilter(this);
        }
    } else if (m_held) {
        paintHeld();
    }
}

void FramePacer::tickDone()
{
    if (!m_running)
        return;
    // A frame ends on the ticks where the share of frames in the tick count
    // passes a whole number.
    const int next = (m_tick + 1) % kTicksPerCycle;
    m_frameDue = (m_tick + 1) * kFramesPerCycle / kTicksPerCycle != m_tick * kFramesPerCycle / kTicksPerCycle;
    m_tick = next;
    if (m_frameDue && m_held)
        paintHeld();
}

void FramePacer::paintHeld()
{
    // The window's own request was swallowed, and it asks no more until it has
    // painted: ask in its place.
    m_held = false;
    if (m_window)
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::UpdateRequest && m_running) {
        if (m_frameDue) {
            m_frameDue = false;
            return false;
        }
        m_held = true;
        return true;
    }
    return QObject::eventFilter(watched, event);
}
