// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One rod's row of the animation on the screen: the rod, its heat bar and
// its two readouts, painted by this one opaque widget.
//
// The form places the rod (RectShape), the bar (HeatBar) and the readouts
// (TextLabel) by their design names; they hold what the run control wrote,
// and screen readers and tests read them.  The view lies over them, from the
// rod's left end to the window's right edge, and paints their row itself
// from them in one paintEvent: Qt then repaints one opaque widget per rod,
// and only the rectangle that changed, instead of a stack of widgets each
// painted over what lies beneath.  The parts under it are never painted on
// the screen.
#pragma once

#include <QRect>
#include <QRegion>
#include <QWidget>

#include <array>

class HeatBar;
class RectShape;
class TextLabel;

class RodView : public QWidget {
    Q_OBJECT

public:
    RodView(RectShape *rod, HeatBar *bar, TextLabel *temperature, TextLabel *time, QWidget *parent);

    // The run control's writes to the parts, each repainting what changed.
    void setText(TextLabel *readout, const QString &text);
    void setBarWidth(int pixels);
    void setRodWidth(int pixels);

    // While held, what changes is noted and painted when let go: the window
    // paints the running animation in frames.
    void holdRepaints(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // `area` of `part`, in the part's coordinates, looks different now.
    void changed(const QWidget *part, const QRect &area);

    RectShape *m_rod;
    HeatBar *m_bar;
    std::array<TextLabel *, 2> m_readouts;
    QRegion m_pending;  // what changed while held, in the view's coordinates
    bool m_holding = false;
};
