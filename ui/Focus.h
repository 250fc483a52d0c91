// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the focus goes as surfaces come and go.  Tab and Shift+Tab go round
// the controls of one surface: the window shown through the backdrop's
// scaled view, whose scene ends Qt's chain at the window's last control, and
// a surface over the window, which keeps the focus from the controls it
// covers.  A surface that goes gives the focus back to the control that had
// it, or, where that control is gone or disabled meanwhile, to the first
// control of the window under it.
#pragma once

class QWidget;

// Gives the focus to the next (or previous) control inside `surface` that
// Tab reaches, after the focused one, wrapping round; true, as
// QWidget::focusNextPrevChild answers when the focus moved.
bool focusRoundWithin(QWidget &surface, bool next);

// The control that has the keys: inside the scaled view, the window's own
// control, not the view that shows it.
QWidget *focusedControl();

// Gives the focus to `control` if Tab could reach it now, else to the first
// control of `surface` that Tab reaches; through the scaled view too.
void giveFocusBack(QWidget *control, QWidget &surface);

// A graphics view that takes the focus keeps the application's focus on
// itself, and Qt tells screen readers of the view alone: they are told of
// `control`, the shown window's focused control, if it has the keys.
void tellScreenReadersOfFocus(QWidget &control);
