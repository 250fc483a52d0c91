// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TImage2: the picture control that reports the mouse pointer entering and
// leaving it, used for the commentary buttons that turn red under the pointer.
#pragma once

#include <QRect>

#include "Picture.h"

class TImage2 : public Picture {
    Q_OBJECT

public:
    explicit TImage2(QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }

signals:
    // Once for each crossing of the control's edge; when the pointer moves
    // from one control straight onto another, the first one's leave comes
    // before the second one's enter.
    void mouseLeave();
    void mouseEnter();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // While hovered, the rectangle the pointer entered, not merely the picture.
    bool hitButton(const QPoint &point) const override;

private:
    void endHover();
    void watchParent(bool on);

    bool m_hovered = false;
    bool m_watchingParent = false;
    bool m_parentTracked = false;
    // A press on the row the shorter picture gave up, which the window got.
    bool m_pressedBeside = false;
    // Where the pointer entered: the control's rectangle, in its parent's
    // coordinates, at the size it had before the enter handler ran.
    QRect m_hoverArea;
};
