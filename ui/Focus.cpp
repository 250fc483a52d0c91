// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The focus going round one surface's controls, and given back.
#include "Focus.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QWidget>

namespace {

bool reachedByTab(const QWidget &surface, const QWidget &control)
{
    return surface.isAncestorOf(&control) && control.isVisibleTo(&surface) && control.isEnabled()
           && (control.focusPolicy() & Qt::TabFocus);
}

// The next control of `surface` after `from` in the chain that Tab
// reaches, or `from` if none does.  The chain is a ring through every
// widget of the window: the walk ends at the latest where it began.
QWidget *nextWithin(QWidget &surface, QWidget *from, bool next)
{
    QWidget *candidate = from;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    } while (candidate != from && !reachedByTab(surface, *candidate));
    return candidate;
}

void focus(QWidget &control, Qt::FocusReason reason)
{
    // A control shown through a graphics view has the keys only while the
    // view has them.
    if (const QGraphicsProxyWidget *proxy = control.window()->graphicsProxyWidget())
        if (proxy->scene())
            for (QGraphicsView *view : proxy->scene()->views())
                view->setFocus(reason);
    control.setFocus(reason);
    if (QApplication::focusWidget() != &control)
        tellScreenReadersOfFocus(control);
}

} // namespace

QWidget *focusedControl()
{
    QWidget *focused = QApplication::focusWidget();
    if (const auto *view = qobject_cast<QGraphicsView *>(focused); view && view->scene())
        if (const auto *proxy = qgraphicsitem_cast<QGraphicsProxyWidget *>(view->scene()->focusItem()))
            if (proxy->widget() && proxy->widget()->focusWidget())
                return proxy->widget()->focusWidget();
    return focused;
}

void tellScreenReadersOfFocus(QWidget &control)
{
    if (control.hasFocus()) {
        QAccessibleEvent event(&control, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

bool focusRoundWithin(QWidget &surface, bool next)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !surface.isAncestorOf(focused))
        focused = surface.focusWidget() ? surface.focusWidget() : &surface;
    QWidget *candidate = nextWithin(surface, focused, next);
    if (reachedByTab(surface, *candidate))
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void giveFocusBack(QWidget *control, QWidget &surface)
{
    if (control && control->isVisible() && control->isEnabled()) {
        focus(*control, Qt::OtherFocusReason);
        return;
    }
    QWidget *first = nextWithin(surface, &surface, true);
    if (reachedByTab(surface, *first))
        focus(*first, Qt::OtherFocusReason);
}
