// Enter and leave notifications for the hover pictures.
//
// The red pictures are a row shorter than the black ones, so a pointer on a
// black button's bottom row finds itself outside the button once it has
// turned red.  Reporting a leave there would turn it black and tall again,
// and the next move would turn it red: the button would flicker for as long
// as the pointer moved along that row.  So the hover lasts until the pointer
// leaves the rectangle it entered, not merely the current, shorter picture.
#include "Obrazky.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>

TImage2::TImage2(QWidget *parent)
    : Picture(parent)
{
}

void TImage2::enterEvent(QEnterEvent *event)
{
    Picture::enterEvent(event);
    if (m_hovered) {  // back from the row the shorter picture gave up
        watchParent(false);
        return;
    }
    m_hovered = true;
    m_hoverArea = geometry();
    emit mouseEnter();
}

void TImage2::leaveEvent(QEvent *event)
{
    Picture::leaveEvent(event);
    if (!m_hovered)
        return;
    QWidget *parent = parentWidget();
    if (parent && parent->isVisible() && m_hoverArea.contains(parent->mapFromGlobal(QCursor::pos()))) {
        watchParent(true);
        return;
    }
    endHover();
}

bool TImage2::eventFilter(QObject *watched, QEvent *event)
{
    if (m_watchingParent && watched == parentWidget()) {
        if (event->type() == QEvent::MouseMove) {
            const auto *move = static_cast<QMouseEvent *>(event);
            if (!m_hoverArea.contains(move->position().toPoint()))
                endHover();
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
            endHover();
        }
    }
    return Picture::eventFilter(watched, event);
}

void TImage2::endHover()
{
    watchParent(false);
    m_hovered = false;
    emit mouseLeave();
}

void TImage2::watchParent(bool on)
{
    QWidget *parent = parentWidget();
    if (!parent || on == m_watchingParent)
        return;
    m_watchingParent = on;
    if (on) {
        m_parentTracked = parent->hasMouseTracking();
        parent->setMouseTracking(true);
        parent->installEventFilter(this);
    } else {
        parent->removeEventFilter(this);
        parent->setMouseTracking(m_parentTracked);
    }
}
