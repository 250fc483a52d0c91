// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of a rod's row: the window's colour, the rod, the bar over it and
// the readouts, each only where it reaches into what is repainted.
#include "RodView.h"

#include <QPaintEvent>
#include <QPainter>

#include <initializer_list>

#include "HeatBar.h"
#include "RectShape.h"
#include "TextLabel.h"

RodView::RodView(RectShape *rod, HeatBar *bar, TextLabel *temperature, TextLabel *time, QWidget *parent)
    : QWidget(parent)
    , m_rod(rod)
    , m_bar(bar)
    , m_readouts{temperature, time}
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Clicks and the pointer go to the parts beneath, as if the view were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The parts never paint on the screen: what of them changes is repainted
    // here, with the frames (a readout that resizes itself to its text
    // would otherwise be repainted at once).
    for (QWidget *part : std::initializer_list<QWidget *>{rod, bar, temperature, time})
        part->setUpdatesEnabled(false);
    QRect row = rod->geometry() | bar->geometry() | temperature->geometry() | time->geometry();
    row.setRight(parent->width() - 1);
    setGeometry(row);
    raise();
}

void RodView::setText(TextLabel *readout, const QString &text)
{
    readout->replaceText(text);
    if (!m_holding)
        changed(readout, readout->showText());
}

void RodView::setBarWidth(int pixels)
{
    changed(m_bar, m_bar->replaceBarWidth(pixels));
}

void RodView::setRodWidth(int pixels)
{
    if (pixels == m_rod->width())
        return;
    const QRect before = m_rod->rect();
    m_rod->resize(pixels, m_rod->height());
    changed(m_rod, before | m_rod->rect());
}

void RodView::holdRepaints(bool on)
{
    m_holding = on;
    if (on)
        return;
    for (TextLabel *readout : m_readouts)
        changed(readout, readout->showText());
    if (!m_pending.isEmpty()) {
        update(m_pending);
        m_pending = QRegion();
    }
}

void RodView::changed(const QWidget *part, const QRect &area)
{
    const QRect here = area.translated(part->pos() - pos());
    if (m_holding)
        m_pending |= here;
    else
        update(here);
}

void RodView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Rectangle by rectangle of the region asked for: the bar's columns and
    // a readout's changed digits lie far apart, and nothing between them is
    // drawn.
    for (const QRect &area : event->region()) {
        // The rod covers its own rectangle: a bar's columns need no window colour beneath.
        if (!m_rod->geometry().translated(-pos()).contains(area))
            painter.fillRect(area, palette().window());
        // Each part drawn with the painter placed at it, in the form's order:
        // the rod, the bar over it, the readouts beside.
        auto draw = [&](const QWidget *part, auto paint) {
            const QPoint offset = part->pos() - pos();
            painter.translate(offset);
            paint(area.translated(-offset));
            painter.translate(-offset);
        };
        draw(m_rod, [&](const QRect &there) { m_rod->paintShape(painter, there); });
        draw(m_bar, [&](const QRect &there) { m_bar->paintShape(painter, there); });
        for (const TextLabel *readout : m_readouts)
            draw(readout, [&](const QRect &there) { readout->paintText(painter, there); });
    }
}
