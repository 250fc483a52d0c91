// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Enter and leave notifications for the hover pictures.
//
// The red pictures are a row shorter than the black ones, so a pointer on a
// black button's bottom row finds itself outside the button once it has
// turned red.  Reporting a leave there would turn it black and tall again,
// and the next move would turn it red: the button would flicker for as long
// as the pointer moved along that row.  So the hover lasts until the pointer
// leaves the rectangle it entered, not merely the current, shorter picture,
// and a click anywhere in that rectangle is the button's.  The window gets
// the presses on the row given up, and may get one before it reports the
// pointer leaving the picture: the window is watched for the whole hover.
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
    if (m_hovered)  // back from the row the shorter picture gave up
        return;
    m_hovered = true;
    m_hoverArea = geometry();
    watchParent(true);
    emit mouseEnter();
}

void TImage2::leaveEvent(QEvent *event)
{
    Picture::leaveEvent(event);
    if (!m_hovered)
        return;
    QWidget *parent = parentWidget();
    if (parent && parent->isVisible() && m_hoverArea.contains(parent->mapFromGlobal(QCursor::pos())))
        return;
    endHover();
}

bool TImage2::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_watchingParent || watched != parentWidget())
        return Picture::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        // While pressed, the click is decided where the button is released.
        if (!m_pressedBeside && !m_hoverArea.contains(move->position().toPoint()))
            endHover();
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton && m_hoverArea.contains(press->position().toPoint())) {
            m_pressedBeside = true;
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *release = static_cast<QMouseEvent *>(event);
        if (m_pressedBeside && release->button() == Qt::LeftButton) {
            m_pressedBeside = false;
            if (m_hoverArea.contains(release->position().toPoint()))
                click();
            else
                endHover();
            return true;
        }
        break;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        endHover();
        break;
    default:
        break;
    }
    return Picture::eventFilter(watched, event);
}

bool TImage2::hitButton(const QPoint &point) const
{
    if (m_hovered)
        return m_hoverArea.contains(mapToParent(point));
    return Picture::hitButton(point);
}

void TImage2::endHover()
{
    m_pressedBeside = false;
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
