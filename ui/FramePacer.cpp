// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Frame pacing of the animation, and the frames it draws itself.
#include "FramePacer.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QVarLengthArray>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Eleven frames for every twenty ticks: 55 frames a second at 100 ticks a
// second, mostly 20 ms apart.  Fifty is the least that still moves smoothly,
// and a loaded machine drops a frame now and then: the five more keep it
// above fifty; sixty cost a tenth more for no motion a class could tell apart.
constexpr int kTicksPerCycle = 20;
constexpr int kFramesPerCycle = 11;

// The pacers whose animation runs: parts ask them by their parent.
std::vector<FramePacer *> &runningPacers()
{
    static std::vector<FramePacer *> pacers;
    return pacers;
}

} // namespace

FramePacer::FramePacer(QWidget *content)
    : QObject(content)
    , m_content(content)
{
    // Pixels kept of rectangles drawn: a few hundred of the readouts' digit
    // columns and the bars' edges, two or three megabytes.
    m_looks.setMaxCost(640 * 1024);
}

FramePacer::~FramePacer()
{
    auto &running = runningPacers();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

void FramePacer::update(QWidget *part, const QRect &rect)
{
    QWidget *parent = part->parentWidget();
    for (FramePacer *pacer : runningPacers()) {
        if (pacer->m_content == parent) {
            pacer->m_kept.emplace_back(part, rect);
            return;
        }
    }
    handToWindow(part, rect);
}

void FramePacer::handToWindow(QWidget *part, const QRect &rect)
{
    // Parts ask for the columns their own drawing changes; the window may
    // smooth text for the desktop's subpixels, which spreads its ink by
    // less than a pixel further.
    part->update(rect.adjusted(-1, 0, 1, 0));
}

void FramePacer::setRunning(bool on)
{
    if (on == m_running)
        return;
    m_running = on;
    auto &running = runningPacers();
    if (on) {
        // The window is looked up now: the content may have moved into
        // another window since the pacer was made.
        // What the handler that starts the animation changes is painted at once.
        m_tick = 0;
        m_frameDue = true;
        m_checked.clear();
        QWidget *window = m_content->window();
        if (window != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = window;
            m_window->installEventFilter(this);
        }
        running.push_back(this);
    } else {
        running.erase(std::remove(running.begin(), running.end(), this), running.end());
        paintFrame();
        if (m_held)
            paintHeld();
    }
}

void FramePacer::tickDone(int ticks)
{
    if (!m_running || ticks <= 0)
        return;
    // A frame ends on the ticks where the share of frames in the tick count
    // passes a whole number; a batch of ticks ends one if any of them does.
    const int last = m_tick + ticks;
    m_frameDue = ticks >= kTicksPerCycle
        || last * kFramesPerCycle / kTicksPerCycle != m_tick * kFramesPerCycle / kTicksPerCycle;
    m_tick = last % kTicksPerCycle;
    if (!m_frameDue)
        return;
    paintFrame();
    if (m_held)
        paintHeld();
}

void FramePacer::paintFrame()
{
    if (m_kept.empty())
        return;
    // In the content's coordinates; what a part asked for on the ticks
    // since the last frame often repeats, and is painted once.
    QVarLengthArray<std::pair<QWidget *, QRect>, 8> areas;
    for (const auto &[part, rect] : m_kept) {
        if (!part || part->parentWidget() != m_content || !part->isVisible())
            continue;
        const QRect area = (rect & part->rect()).translated(part->pos()) & m_content->rect();
        if (area.isEmpty())
            continue;
        auto covering = std::find_if(areas.begin(), areas.end(), [&](const auto &entry) {
            return entry.first == part && (entry.second.contains(area) || area.contains(entry.second));
        });
        if (covering == areas.end())
            areas.append({part, area});
        else
            covering->second |= area;
    }
    if (!paintDirectly(areas)) {
        for (const auto &[part, rect] : m_kept)
            if (part)
                handToWindow(part, rect);
    }
    m_kept.clear();
}

bool FramePacer::paintDirectly(const QVarLengthArray<std::pair<QWidget *, QRect>, 8> &areas)
{
    if (areas.isEmpty())
        return true;
    QWidget *window = m_content->window();
    QWindow *handle = window->windowHandle();
    QBackingStore *store = window->backingStore();
    if (!store || !handle || !handle->isExposed() || !m_content->isVisible() || !window->updatesEnabled()
        || !m_content->updatesEnabled() || store->size() != window->size())
        return false;
    // Where logical pixels are whole device pixels, a rectangle drawn here
    // covers the same device pixels as the window's own painting of it.
    const qreal ratio = window->devicePixelRatioF();
    if (ratio != std::floor(ratio))
        return false;
    const QBrush background = m_content->palette().brush(m_content->backgroundRole());
    if (!m_content->autoFillBackground() || background.style() != Qt::SolidPattern)
        return false;

    // What goes to the screen: a rectangle a part, around all it changed (a
    // readout's two changed digits, a bar's edge over two ticks), as every
    // rectangle sent costs more than its few pixels.
    QVarLengthArray<std::pair<QWidget *, QRect>, 8> sent;
    QRect bounds;
    for (const auto &[part, area] : areas) {
        bounds |= area;
        auto same = std::find_if(sent.begin(), sent.end(), [&](const auto &entry) { return entry.first == part; });
        if (same == sent.end())
            sent.append({part, area});
        else
            same->second |= area;
    }
    // Nothing of the window over the content there...
    for (QWidget *below = m_content; below != window; below = below->parentWidget()) {
        QWidget *parent = below->parentWidget();
        const QRect there = bounds.translated(m_content->mapTo(parent, QPoint()));
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i) {
            if (!siblings[i]->isWidgetType())
                continue;
            const auto *sibling = static_cast<const QWidget *>(siblings[i]);
            if (!sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(there))
                return false;
        }
    }
    // ...and on the content there, nothing but parts, bottom first, each
    // seen to paint as the window paints it.
    QVarLengthArray<std::pair<QWidget *, const FramePart *>, 8> parts;
    for (QObject *child : m_content->children()) {
        if (!child->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(child);
        if (widget->isWindow() || !widget->isVisible()
            || std::none_of(sent.begin(), sent.end(),
                            [&](const auto &entry) { return entry.second.intersects(widget->geometry()); }))
            continue;
        const auto *part = dynamic_cast<const FramePart *>(widget);
        if (!part || !paintsAsTheWindow(widget, part, ratio))
            return false;
        parts.append({widget, part});
    }

    const QPoint origin = m_content->mapTo(window, QPoint());
    QRegion onWindow;
    for (const auto &[part, rect] : sent)
        onWindow += rect.translated(origin);
    store->beginPaint(onWindow);
    QPaintDevice *device = store->paintDevice();
    auto *target = device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    if (!target || target->depth() % 8 != 0 || target->devicePixelRatio() != ratio) {
        store->endPaint();
        return false;
    }
    // Each rectangle is drawn into a scratch image and copied over: clipped
    // drawing into the whole window's buffer costs a clip table the height
    // of the window for every clip set.  A rectangle that looked the same
    // before is copied from what was kept of it.
    const int scale = static_cast<int>(ratio);
    const int pixelBytes = target->depth() / 8;
    uchar *const targetBits = target->bits();
    const qsizetype targetStride = target->bytesPerLine();
    auto copyIn = [&](const QRect &area, const QImage &look) {
        const QRect pixels((origin + area.topLeft()) * scale, area.size() * scale);
        const auto rowBytes = static_cast<std::size_t>(pixels.width() * pixelBytes);
        uchar *to = targetBits + pixels.top() * targetStride + pixels.left() * pixelBytes;
        const uchar *from = look.constBits();
        for (int row = 0; row < pixels.height(); ++row, to += targetStride, from += look.bytesPerLine())
            std::memcpy(to, from, rowBytes);
    };
    std::optional<QPainter> painter;
    std::string key;
    // A part in an area: the area in the part's coordinates, and the share
    // of it the part covers.
    struct Piece {
        const QWidget *widget;
        const FramePart *part;
        QRect inPart;
        QRect shown;
    };
    QVarLengthArray<Piece, 4> pieces;
    for (const auto &[kept, area] : areas) {
        pieces.clear();
        for (const auto &[widget, part] : parts) {
            const QRect inPart = area.translated(-widget->pos());
            const QRect shown = inPart & widget->rect();
            if (!shown.isEmpty())
                pieces.append({widget, part, inPart, shown});
        }
        key.clear();
        FramePart::append(key, area.size());
        FramePart::append(key, ratio);
        FramePart::append(key, target->format());
        FramePart::append(key, background.color().rgba64());
        bool described = true;
        for (const Piece &piece : pieces) {
            FramePart::append(key, piece.widget);
            FramePart::append(key, piece.shown.translated(-piece.inPart.topLeft()));
            described = described && piece.part->describe(key, piece.shown);
        }
        if (described) {
            if (const QImage *look = m_looks.object(QByteArray::fromRawData(key.data(), qsizetype(key.size())))) {
                copyIn(area, *look);
                continue;
            }
        }

        const QSize size = area.size() * scale;
        if (!painter || m_scratch.width() < size.width() || m_scratch.height() < size.height()) {
            painter.reset();
            if (m_scratch.format() != target->format() || m_scratch.width() < size.width()
                || m_scratch.height() < size.height()) {
                const QSize kept = m_scratch.format() == target->format() ? m_scratch.size() : QSize();
                m_scratch = QImage(size.expandedTo(kept), target->format());
            }
            m_scratch.setDevicePixelRatio(ratio);
            painter.emplace(&m_scratch);
        }
        painter->setTransform(QTransform::fromTranslate(-area.left(), -area.top()));
        painter->fillRect(area, background);
        for (const Piece &piece : pieces) {
            painter->setTransform(QTransform::fromTranslate(-piece.inPart.left(), -piece.inPart.top()));
            // A widget's painting never reaches beyond it.
            if (piece.shown != piece.inPart)
                painter->setClipRect(piece.shown);
            piece.part->paintPart(*painter, piece.shown);
            painter->setClipping(false);
        }
        copyIn(area, m_scratch);
        if (described) {
            auto *look = new QImage(m_scratch.copy(0, 0, size.width(), size.height()));
            m_looks.insert(QByteArray(key.data(), qsizetype(key.size())), look, size.width() * size.height());
        }
    }
    painter.reset();
    store->endPaint();
    store->flush(onWindow, handle);
    return true;
}

bool FramePacer::paintsAsTheWindow(QWidget *widget, const FramePart *part, qreal ratio)
{
    // Text drawn into an image may be smoothed otherwise than on a widget
    // (the desktop's subpixel smoothing): once a run, and again on another
    // screen, each part draws itself beside the window's own painting of
    // it, and only a part that matches is drawn here.
    for (const auto &[checked, atRatio, matches] : m_checked)
        if (checked == widget && atRatio == ratio)
            return matches;
    QImage window(widget->size() * ratio, QImage::Format_RGB32);
    window.setDevicePixelRatio(ratio);
    window.fill(m_content->palette().color(m_content->backgroundRole()));
    QImage own = window;
    widget->render(&window);
    {
        QPainter painter(&own);
        painter.setClipRect(widget->rect());
        part->paintPart(painter, widget->rect());
    }
    const bool matches = own == window;
    m_checked.push_back({widget, ratio, matches});
    return matches;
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
    if (watched == m_window) {
        if (event->type() == QEvent::ScreenChangeInternal) {
            m_checked.clear();
            m_looks.clear();
        }
        if (event->type() == QEvent::UpdateRequest && m_running) {
            if (m_frameDue) {
                m_frameDue = false;
                return false;
            }
            m_held = true;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
