// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The focus going round one surface's controls.
#include "FocusRound.h"

#include <QApplication>
#include <QWidget>

namespace {

bool reachedByTab(const QWidget &surface, const QWidget &control)
{
    return surface.isAncestorOf(&control) && control.isVisibleTo(&surface) && control.isEnabled()
           && (control.focusPolicy() & Qt::TabFocus);
}

} // namespace

bool focusRoundWithin(QWidget &surface, bool next)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !surface.isAncestorOf(focused))
        focused = surface.focusWidget() ? surface.focusWidget() : &surface;
    // The chain is a ring through every widget of the window: the walk ends
    // at the latest where it began.
    QWidget *candidate = focused;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    } while (candidate != focused && !reachedByTab(surface, *candidate));
    if (reachedByTab(surface, *candidate))
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
