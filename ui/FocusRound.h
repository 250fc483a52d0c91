// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tab and Shift+Tab going round the controls of one surface: the window
// shown through the backdrop's scaled view, whose scene ends Qt's chain at
// the window's last control, and a surface over the window, which keeps the
// focus from the controls it covers.
#pragma once

class QWidget;

// Gives the focus to the next (or previous) control inside `surface` that
// Tab reaches, after the focused one, wrapping round; true, as
// QWidget::focusNextPrevChild answers when the focus moved.
bool focusRoundWithin(QWidget &surface, bool next);
