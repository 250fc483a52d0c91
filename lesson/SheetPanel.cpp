// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet's widgets, where the backdrop puts them, and what the
// main window tells them.
#include "SheetPanel.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cmath>

#include "TeacherKeys.h"
#include "ui/Focus.h"
#include "ui/Main.h"

namespace {

// A shade darker than the main window's cream: a page of the same lesson,
// and never taken for a part of the window (by the eye, or by a test that
// finds the window by its colour).
const QColor kPaper(0xEC, 0xEC, 0xE4);
const QColor kGrid(0xC8, 0xC8, 0xC0);
// Both rods are drawn alike on the window, white with a red heat bar; on
// the sheet they must be told apart from the back of the room and by the
// pupils who cannot tell red from green: the lower rod, the one measured,
// keeps the heat's red and a solid line, the upper rod is blue and dashed.
// Red and blue stay apart on the blue-yellow axis that every common colour
// blindness keeps.  The model's line is neither: dark grey.
const QColor kUpperLine(0x00, 0x5A, 0xC8);
const QColor kLowerLine(0xD0, 0x10, 0x00);
const QColor kModelLine(0x40, 0x40, 0x40);

// The plots' longest texts, which the room for them is measured by.
const QString kLawAxis = QStringLiteral("délka dolní tyče L (cm)");
const QString kLawTimeAxis = QStringLiteral("čas ohřevu t (s)");
const QString kLawText = QStringLiteral("t = 0,2 s/cm · L");
const QString kUpperLegend = QStringLiteral("horní tyč");
const QString kWidestTick = QStringLiteral("100");

// A cell of the table: a number, right-aligned, read and selected but not edited.
QStandardItem *newCell(const QString &text)
{
    auto *cell = new QStandardItem(text);
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

QString decimalPoint(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    return point.isEmpty() ? QStringLiteral(".") : point;
}

// A plot's area inside the room its tick labels and axis titles take in the
// widget's font: the vertical title and "100" on the left, two lines of
// labels and title below, half a label above the top and right of the last.
QRectF plotAreaOf(const QWidget &widget)
{
    const QFontMetricsF metrics(widget.font());
    const double label = metrics.horizontalAdvance(kWidestTick);
    return QRectF(widget.rect())
        .adjusted(metrics.height() + label + 8, metrics.height() / 2 + 2, -(label / 2 + 4),
                  -(2 * metrics.height() + 4));
}

// The rods' lines and the points: thicker as the sheet's text grows.
double lineWidth(const QWidget &widget)
{
    return std::max(3.0, QFontMetricsF(widget.font()).height() / 6.0);
}

// The frame of a plot: grid lines at every `xStep` and `yStep` of the data,
// labelled in the widget's locale and font (every other line where the
// labels would touch), and the axis titles.
void drawFrame(QPainter &painter, const QWidget &widget, const QRectF &area, double xMax, double xStep,
               double yMax, double yStep, const QString &xTitle, const QString &yTitle)
{
    const QLocale locale = widget.locale();
    painter.setFont(widget.font());
    const QFontMetrics metrics(widget.font());
    const auto labelOf = [&locale](double value) { return locale.toString(value, 'g', 6); };
    const double xGap = area.width() * xStep / xMax;
    const int xEvery = xGap >= metrics.horizontalAdvance(labelOf(xMax)) + metrics.height() / 2 ? 1 : 2;
    const double yGap = area.height() * yStep / yMax;
    const int yEvery = yGap >= metrics.height() ? 1 : 2;
    int line = 0;
    for (double x = 0; x <= xMax + 1e-9; x += xStep, ++line) {
        const double px = area.left() + area.width() * x / xMax;
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));
        if (line % xEvery != 0)
            continue;
        painter.setPen(Qt::black);
        const QString label = labelOf(x);
        const int half = metrics.horizontalAdvance(label) / 2 + 2;
        painter.drawText(QRectF(px - half, area.bottom() + 2, 2 * half, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, label);
    }
    line = 0;
    for (double y = 0; y <= yMax + 1e-9; y += yStep, ++line) {
        const double py = area.bottom() - area.height() * y / yMax;
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
        if (line % yEvery != 0)
            continue;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, py - metrics.height() / 2.0, area.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, labelOf(y));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    // Under the middle of the area, or of the widget where it is wider.
    const double titleWidth = std::max<double>(area.width(), metrics.horizontalAdvance(xTitle) + 4);
    const double titleLeft = std::max(0.0, std::min(area.center().x() - titleWidth / 2, widget.width() - titleWidth));
    painter.drawText(QRectF(titleLeft, area.bottom() + metrics.height() + 4, titleWidth, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, xTitle);
    painter.save();
    painter.translate(2, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, 0, area.height(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     yTitle);
    painter.restore();
}

} // namespace

// ---------------------------------------------------------------------------

LawPlot::LawPlot(const heat::MeasurementSheet &sheet, QWidget *parent)
    : QWidget(parent)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("grafZakona"));
    setAccessibleName(QStringLiteral("Graf času ohřevu podle délky"));
    setAccessibleDescription(QString::fromStdString(sheet.summary()));
    setMinimumSize(200, 150);
}

void LawPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF area = plotAreaOf(*this);
    constexpr double kLongest = 100.0;  // cm, the slider's longest rod
    // Twenty seconds is the longest rod's time; a slower row widens the range.
    double most = 20.0;
    for (const heat::Measurement &row : m_sheet.rows())
        most = std::max(most, row.lowerHundredths / 100.0);
    const double yMax = std::ceil(most / 5.0) * 5.0;
    drawFrame(painter, *this, area, kLongest, 20.0, yMax, 5.0, kLawAxis, kLawTimeAxis);
    auto at = [&](double cm, double s) {
        return QPointF(area.left() + area.width() * cm / kLongest, area.bottom() - area.height() * s / yMax);
    };

    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.setClipRect(area);
    // The model: 0,2 s for every centimetre, through the origin.
    painter.setPen(QPen(kModelLine, lineWidth(*this) * 2 / 3));
    painter.drawLine(at(0, 0), at(kLongest, heat::predictedHundredths(1000) / 100.0));
    painter.restore();
    painter.setPen(QPen(kLowerLine.darker(150), 1));
    painter.setBrush(kLowerLine);
    const double radius = 5.0 / 3.0 * lineWidth(*this);
    for (const heat::Measurement &row : m_sheet.rows())
        painter.drawEllipse(at(row.lengthTenths / 10.0, row.lowerHundredths / 100.0), radius, radius);

    painter.setPen(kModelLine);
    const QString law = QStringLiteral("t = 0") + decimalPoint(locale()) + QStringLiteral("2 s/cm · L");
    painter.drawText(area.adjusted(6, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop, law);
}

// ---------------------------------------------------------------------------

LiveGraph::LiveGraph(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("grafTeplot"));
    setAccessibleName(QStringLiteral("Teploty vzdálených konců během ohřevu"));
    setAccessibleDescription(
        QStringLiteral("Teplota vzdáleného konce horní tyče modrou čárkovanou čarou, "
                       "dolní tyče červenou plnou čarou, od 0 do 100 °C"));
    setMinimumSize(200, 130);
    // Only the new segment is painted: the rest of the widget stays as it was.
    setAttribute(Qt::WA_OpaquePaintEvent);
    measure();
}

QPointF LiveGraph::toPixels(const QPointF &sample) const
{
    const double seconds = std::clamp(sample.x(), 0.0, kLongestSeconds);
    const double degrees = std::clamp(sample.y(), 0.0, 100.0);
    return {m_area.left() + m_area.width() * seconds / kLongestSeconds,
            m_area.bottom() - m_area.height() * degrees / 100.0};
}

// A new size or font: the plot's area, the lines' width and the dashes
// along the curve so far, and the axes to be drawn anew.
void LiveGraph::measure()
{
    m_area = plotAreaOf(*this);
    m_lineWidth = lineWidth(*this);
    m_upperTravel.resize(m_upper.size());
    for (qsizetype i = 0; i < m_upper.size(); ++i) {
        const QPointF step = i == 0 ? QPointF() : toPixels(m_upper[i]) - toPixels(m_upper[i - 1]);
        m_upperTravel[i] = (i == 0 ? 0.0 : m_upperTravel[i - 1]) + std::hypot(step.x(), step.y());
    }
    m_axes = QPixmap();
}

void LiveGraph::clear()
{
    m_upper.clear();
    m_lower.clear();
    m_upperTravel.clear();
    update();
}

void LiveGraph::addSample(double seconds, double upper, double lower)
{
    if (!m_upper.isEmpty() && seconds < m_upper.last().x())
        clear();
    if (m_upper.isEmpty()) {
        // Every run starts cold.
        m_upper.append({0, 0});
        m_lower.append({0, 0});
        m_upperTravel.append(0);
    }
    // A point every tenth of a second: about a pixel of the graph beside the
    // window, a few over it on a projector.  Every tick's point would cost
    // five times the repaints (a third more instructions per tick for the
    // whole program) for no slope a class could tell apart.  The run's last
    // point, the lower rod at 100 °C, is always kept.
    if (seconds - m_upper.last().x() < kSampleSeconds && lower < 100.0)
        return;
    const QPointF upperFrom = toPixels(m_upper.last()), lowerFrom = toPixels(m_lower.last());
    m_upper.append({seconds, std::min(upper, 100.0)});
    m_lower.append({seconds, std::min(lower, 100.0)});
    const QPointF upperTo = toPixels(m_upper.last());
    const QPointF step = upperTo - upperFrom;
    m_upperTravel.append(m_upperTravel.last() + std::hypot(step.x(), step.y()));
    const QRectF segment = QRectF(upperFrom, upperTo).normalized()
                               .united(QRectF(lowerFrom, toPixels(m_lower.last())).normalized());
    // The pen's width and its antialiased edge on every side.
    const double edge = m_lineWidth / 2 + 2;
    update(segment.adjusted(-edge, -edge, edge, edge).toAlignedRect());
}

void LiveGraph::resizeEvent(QResizeEvent *event)
{
    measure();
    QWidget::resizeEvent(event);
}

void LiveGraph::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        measure();
    if (event->type() == QEvent::LocaleChange)
        m_axes = QPixmap();
    QWidget::changeEvent(event);
}

void LiveGraph::drawAxes()
{
    const qreal ratio = devicePixelRatioF();
    m_axes = QPixmap(size() * ratio);
    m_axes.setDevicePixelRatio(ratio);
    m_axes.fill(Qt::white);
    QPainter painter(&m_axes);
    const QRectF area = m_area;
    drawFrame(painter, *this, area, kLongestSeconds, 5.0, 100.0, 25.0, QStringLiteral("čas t (s)"),
              QStringLiteral("teplota (°C)"));
    // The legend, in the corner no curve reaches: late and still cold.
    const QFontMetrics metrics(font());
    // The line's sample long enough to show two dashes.
    const double sample = 2.0 * metrics.height();
    const double legendWidth = sample + 6 + metrics.horizontalAdvance(kUpperLegend);
    const QPointF corner(area.right() - legendWidth - 4, area.bottom() - 2 * metrics.height() - 4);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto entry = [&](int row, const QColor &colour, Qt::PenStyle style, const QString &text) {
        const double y = corner.y() + row * metrics.height() + metrics.height() / 2.0;
        painter.setPen(QPen(colour, m_lineWidth, style, Qt::FlatCap));
        painter.drawLine(QPointF(corner.x(), y), QPointF(corner.x() + sample, y));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(corner.x() + sample + 6, y + metrics.ascent() / 2.0 - 1), text);
    };
    entry(0, kUpperLine, Qt::DashLine, kUpperLegend);
    entry(1, kLowerLine, Qt::SolidLine, QStringLiteral("dolní tyč"));
}

void LiveGraph::paintEvent(QPaintEvent *event)
{
    if (m_axes.isNull() || m_axes.devicePixelRatio() != devicePixelRatioF())
        drawAxes();
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.setClipRect(dirty);
    painter.drawPixmap(dirty.topLeft(), m_axes,
                       QRectF(QPointF(dirty.topLeft()) * m_axes.devicePixelRatio(),
                              QSizeF(dirty.size()) * m_axes.devicePixelRatio()));
    if (m_upper.size() < 2)
        return;
    // The lines at 100 °C and at the last second reach half their width out.
    const double width = m_lineWidth;
    const QRectF area = m_area;
    painter.setClipRect(area.adjusted(0, -width, width, 0).toAlignedRect() & dirty);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the samples whose segments reach into the dirty columns.
    const double from = (dirty.left() - width - 1 - area.left()) / area.width() * kLongestSeconds;
    const double to = (dirty.right() + width + 1 - area.left()) / area.width() * kLongestSeconds;
    const auto byTime = [](const QPointF &p, double s) { return p.x() < s; };
    auto first = std::lower_bound(m_upper.cbegin(), m_upper.cend(), from, byTime);
    auto last = std::lower_bound(first, m_upper.cend(), to, byTime);
    const qsizetype begin = std::max<qsizetype>(0, first - m_upper.cbegin() - 1);
    const qsizetype end = std::min<qsizetype>(m_upper.size(), last - m_upper.cbegin() + 1);
    const auto draw = [&](const QVector<QPointF> &series, const QPen &pen) {
        QPolygonF line;
        line.reserve(end - begin);
        for (qsizetype i = begin; i < end; ++i)
            line.append(toPixels(series[i]));
        painter.setPen(pen);
        painter.drawPolyline(line);
    };
    // A dash pattern starts anew with every line drawn: the upper rod's
    // piece starts its dashes where the whole curve has them at that point.
    QPen dashed(kUpperLine, width, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin);
    dashed.setDashOffset(m_upperTravel[begin] / width);
    draw(m_upper, dashed);
    draw(m_lower, QPen(kLowerLine, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// ---------------------------------------------------------------------------

SheetPanel::SheetPanel(QWidget *backdrop, QWidget *front)
    : QWidget(backdrop)
    , m_backdrop(backdrop)
    , m_front(front)
    , m_layout(new QGridLayout(this))
    , m_title(new QLabel(QStringLiteral("Měření"), this))
    , m_rows(new QStandardItemModel(0, 3, this))
    , m_table(new QTableView(this))
    , m_plot(new LawPlot(m_sheet, this))
    , m_graph(new LiveGraph(this))
{
    setObjectName(QStringLiteral("Mereni"));
    setAccessibleName(QStringLiteral("Měření"));
    QPalette paper = palette();
    paper.setColor(QPalette::Window, kPaper);
    paper.setColor(QPalette::WindowText, Qt::black);
    setPalette(paper);
    setAutoFillBackground(true);
    // Read from the back of a classroom: larger than the desktop's text.
    QFont text = font();
    text.setPixelSize(14);
    setFont(text);
    QFont heading = text;
    heading.setPixelSize(20);
    heading.setBold(true);
    m_title->setFont(heading);
    m_title->setAccessibleName(QStringLiteral("Měření"));

    m_table->setObjectName(QStringLiteral("tabulkaMereni"));
    m_table->setAccessibleName(QStringLiteral("Tabulka měření"));
    m_table->setAccessibleDescription(
        QStringLiteral("Délka dolní tyče v centimetrech a časy ohřevu horní a dolní tyče v sekundách"));
    m_rows->setHorizontalHeaderLabels(
        {QStringLiteral("Délka (cm)"), QStringLiteral("Horní (s)"), QStringLiteral("Dolní (s)")});
    const QString headerTips[] = {QStringLiteral("Délka dolní tyče v centimetrech"),
                                  QStringLiteral("Čas ohřevu horní tyče (20 cm) v sekundách"),
                                  QStringLiteral("Čas ohřevu dolní tyče v sekundách")};
    for (int column = 0; column < 3; ++column)
        m_rows->horizontalHeaderItem(column)->setToolTip(headerTips[column]);
    m_table->setModel(m_rows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(text).height() + 6);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setTabKeyNavigation(false);

    if (m_backdrop)
        m_backdrop->installEventFilter(this);
    if (m_front)
        m_front->installEventFilter(this);
    place();
}

namespace {

// From the backdrop's edges and from the window, in the backdrop's pixels.
constexpr int kMargin = 8;
// Beside the window the sheet is no wider than this: the rest of a wide
// screen's room stays black around it.
constexpr int kWidest = 520;
// The window's readouts' size: no text of the sheet need be larger.
constexpr int kLargestText = 27;
// Around the panel's parts and between them.
constexpr int kSpacing = 6;
const QMargins kPanelMargins(8, 6, 8, 8);
// The size the sheet's texts are measured at, and the others scaled from.
constexpr int kMeasuredPixels = 100;
// Above and below a table row's text, and a header's, in all: the font's
// own line spacing leaves room enough.
constexpr int kRowPadding = 2;
constexpr int kHeaderPadding = 6;
// Left and right of a cell's text, in all.
constexpr int kCellPadding = 12;
// Where the room is short, the plots' text may be this much smaller than
// the table's: the numbers are what the class reads.
constexpr int kPlotTextBelowTable = 6;
// The widest number a cell shows.
const QString kWidestCell = QStringLiteral("100,00");

QFont titleFont(const QFont &text)
{
    QFont title = text;
    title.setPixelSize(text.pixelSize() * 4 / 3);
    title.setBold(true);
    return title;
}

// A length measured at kMeasuredPixels, at `pixels`, and a pixel over for
// the rounding of the font's own metrics at that size.
int scaled(double measured, int pixels)
{
    return int(std::ceil(measured * pixels / kMeasuredPixels)) + 1;
}

} // namespace

// The sheet's texts measured once at a large size: the sizes the room is
// tried for scale from them, a pixel over for the rounding, so that trying
// them loads no font (a font engine costs millions of instructions).
SheetPanel::Measures SheetPanel::measureTexts() const
{
    QFont text = font();
    text.setPixelSize(kMeasuredPixels);
    const QFontMetricsF metrics(text);
    Measures measures{};
    measures.height = metrics.height();
    measures.title = QFontMetricsF(titleFont(text)).height();
    measures.cell = metrics.horizontalAdvance(kWidestCell);
    for (int column = 0; column < m_rows->columnCount(); ++column)
        measures.header
            = std::max(measures.header, metrics.horizontalAdvance(m_rows->horizontalHeaderItem(column)->text()));
    measures.tick = metrics.horizontalAdvance(kWidestTick);
    measures.lawAxis = metrics.horizontalAdvance(kLawAxis);
    measures.lawTimeAxis = metrics.horizontalAdvance(kLawTimeAxis);
    measures.lawText = metrics.horizontalAdvance(kLawText);
    measures.legend = metrics.horizontalAdvance(kUpperLegend);
    return measures;
}

SheetPanel::Needs SheetPanel::needs(TextSizes text) const
{
    const Measures &m = m_measures;
    const int table = text.table, plots = text.plots;
    Needs needs{};
    needs.title = scaled(m.title, table);
    needs.row = scaled(m.height, table) + kRowPadding;
    needs.tableWidth = 3 * (scaled(m.cell, table) + kCellPadding) + 2;  // and the frame
    needs.tableHeight = scaled(m.height, table) + kHeaderPadding + kRowsShown * needs.row + 2;
    // Beside the y axis' title and labels: three tick labels apart on the x
    // axis (every other one of six), the legend in at most three fifths of
    // the width, where the curves do not come, and the law in three
    // quarters, above its line.  The law's x axis title under it all.
    const int height = scaled(m.height, plots), tick = scaled(m.tick, plots);
    const int legend = 2 * height + 6 + scaled(m.legend, plots) + 4;
    const int law = scaled(m.lawText, plots) + 10;
    const int beside = height + tick + 8 + tick / 2 + 4;
    needs.plotWidth = std::max(
        {scaled(m.lawAxis, plots) + 8, beside + 3 * tick, beside + legend * 5 / 3, beside + law * 4 / 3});
    // Five y labels apart (every other one, where they would touch) and the
    // rotated title along the area, two lines under it.
    needs.plotHeight = std::max(7 * height, scaled(m.lawTimeAxis, plots) + 5 * height / 2 + 8);
    return needs;
}

bool SheetPanel::fits(Placement placement, QSize panel, TextSizes text) const
{
    const Needs n = needs(text);
    const QSize inner = panel.shrunkBy(kPanelMargins);
    switch (placement) {
    case Placement::Beside:
        // One column: the heading, the table, the law, the live graph.
        return inner.width() >= std::max(n.tableWidth, n.plotWidth)
               && inner.height() >= n.title + n.tableHeight + 2 * n.plotHeight + 3 * kSpacing;
    case Placement::Below:
        // One row: the table, the law, the live graph, the heading over the plots.
        return inner.width() >= n.tableWidth + 2 * n.plotWidth + 2 * kSpacing
               && inner.height() >= std::max(n.tableHeight, n.title + kSpacing + n.plotHeight);
    case Placement::Over:
        // The heading across, the table on the left, both plots on the right.
        return inner.width() >= n.tableWidth + n.plotWidth + kSpacing
               && inner.height() >= n.title + kSpacing + std::max(n.tableHeight, 2 * n.plotHeight + kSpacing);
    }
    return false;
}

// The size of the main window's captions: the smallest text a class reads.
int SheetPanel::captionPixels() const
{
    return QFontInfo(m_front ? m_front->font() : font()).pixelSize();
}

// The largest table text the room holds with the plots' text at most a
// little smaller, down to the window's own captions; none where even those
// do not fit.
SheetPanel::TextSizes SheetPanel::largestText(Placement placement, QSize panel) const
{
    const int smallest = captionPixels();
    for (int table = kLargestText; table >= smallest; --table)
        for (int plots = table; plots >= std::max(smallest, table - kPlotTextBelowTable); --plots)
            if (fits(placement, panel, {table, plots}))
                return {table, plots};
    return {};
}

void SheetPanel::arrange(Placement placement)
{
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);  // the item, not its widget
    m_layout->setContentsMargins(kPanelMargins);
    m_layout->setSpacing(kSpacing);
    m_table->installEventFilter(this);  // its rows follow its height
    for (int i = 0; i < 4; ++i) {
        m_layout->setRowStretch(i, 0);
        m_layout->setColumnStretch(i, 0);
    }
    switch (placement) {
    case Placement::Beside:
        m_layout->addWidget(m_title, 0, 0);
        m_layout->addWidget(m_table, 1, 0);
        m_layout->addWidget(m_plot, 2, 0);
        m_layout->addWidget(m_graph, 3, 0);
        m_layout->setRowStretch(2, 1);
        m_layout->setRowStretch(3, 1);
        break;
    case Placement::Below:
        m_layout->addWidget(m_table, 0, 0, 2, 1);
        m_layout->addWidget(m_title, 0, 1, 1, 2);
        m_layout->addWidget(m_plot, 1, 1);
        m_layout->addWidget(m_graph, 1, 2);
        m_layout->setRowStretch(1, 1);
        m_layout->setColumnStretch(1, 1);
        m_layout->setColumnStretch(2, 1);
        break;
    case Placement::Over:
        m_layout->addWidget(m_title, 0, 0, 1, 2);
        m_layout->addWidget(m_table, 1, 0, 2, 1);
        m_layout->addWidget(m_plot, 1, 1);
        m_layout->addWidget(m_graph, 2, 1);
        m_layout->setColumnStretch(1, 1);
        m_layout->setRowStretch(1, 1);
        m_layout->setRowStretch(2, 1);
        break;
    }
}

// The text of the table and the plots, the heading larger, the rows as
// high as the text; the header's labels as large as their column lets them
// be up to that.
void SheetPanel::setText(TextSizes sizes)
{
    const Needs n = needs(sizes);
    if (sizes != m_text) {
        m_text = sizes;
        QFont text = font();
        text.setPixelSize(sizes.table);
        setFont(text);
        m_title->setFont(titleFont(text));
        text.setPixelSize(sizes.plots);
        m_plot->setFont(text);
        m_graph->setFont(text);
    }
    // Over or below the window the table is as wide as its header at the
    // text's size, where the plots leave room for that; the header's text
    // as large as the columns let it be, up to the table's.
    const QSize inner = size().shrunkBy(kPanelMargins);
    int tableWidth = inner.width();
    if (m_placement == Placement::Beside) {
        m_table->setMinimumWidth(0);
        m_table->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        const int plots = m_placement == Placement::Below ? 2 * (n.plotWidth + kSpacing) : n.plotWidth + kSpacing;
        const int headerWidth = 3 * (scaled(m_measures.header, sizes.table) + kCellPadding) + 2;
        tableWidth = std::max(n.tableWidth, std::min(headerWidth, inner.width() - plots));
        m_table->setFixedWidth(tableWidth);
    }
    const int column = (tableWidth - 2) / 3 - kCellPadding;
    QFont header = font();
    header.setPixelSize(std::clamp(int((column - 1) * kMeasuredPixels / m_measures.header), 1, sizes.table));
    m_table->horizontalHeader()->setFont(header);
    // The header and the rows shown, no more: the plots take the rest.
    const int tableHeight = m_table->horizontalHeader()->sizeHint().height() + kRowsShown * rowHeight()
                            + 2 * m_table->frameWidth();
    if (m_placement == Placement::Beside) {
        m_table->setFixedHeight(tableHeight);
    } else {
        m_table->setMinimumHeight(tableHeight);
        m_table->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    fitRows();
}

// The rows share the table's height: over the window it is taller than
// their text needs.
void SheetPanel::fitRows()
{
    const int rows = m_table->height() - m_table->horizontalHeader()->sizeHint().height() - 2 * m_table->frameWidth();
    m_table->verticalHeader()->setMinimumSectionSize(1);
    m_table->verticalHeader()->setDefaultSectionSize(std::max(rowHeight(), rows / kRowsShown));
}

// A row as high as the table's text.
int SheetPanel::rowHeight() const
{
    return QFontMetrics(m_table->font()).height() + kRowPadding;
}

void SheetPanel::place()
{
    if (!m_backdrop)
        return;
    m_measures = measureTexts();
    const QSize area = m_backdrop->size();
    const QSize front = m_front ? m_front->size() : QSize(0, 0);
    // The room on the window's right and the room below it; the window is
    // centred, so the same is on its left and above it.
    const QRect side((area.width() + front.width()) / 2 + kMargin, kMargin,
                     (area.width() - front.width()) / 2 - 2 * kMargin, area.height() - 2 * kMargin);
    const QRect below(kMargin, (area.height() + front.height()) / 2 + kMargin, area.width() - 2 * kMargin,
                      (area.height() - front.height()) / 2 - 2 * kMargin);
    QRect beside = side;
    beside.setWidth(std::min(side.width(), kWidest));
    beside.moveLeft(side.left() + (side.width() - beside.width()) / 2);

    const auto areaOf = [](const QRect &rect) { return qint64(rect.width()) * rect.height(); };
    Placement placement = Placement::Over;
    QRect room(2 * kMargin, 2 * kMargin, area.width() - 4 * kMargin, area.height() - 4 * kMargin);
    TextSizes text = largestText(Placement::Over, room.size());
    if (side.width() >= kNarrowest && largestText(Placement::Beside, beside.size())) {
        placement = Placement::Beside;
        room = beside;
    }
    if (below.height() > 0 && largestText(Placement::Below, below.size())
        && (placement == Placement::Over || areaOf(below) > areaOf(side))) {
        placement = Placement::Below;
        room = below;
    }
    if (placement != Placement::Over)
        text = largestText(placement, room.size());
    if (!text)  // a screen too small for anything: the window's captions' size
        text = {captionPixels(), captionPixels()};

    if (placement != m_placement || !m_placed) {
        m_placed = true;
        m_placement = placement;
        // Off the window the sheet is there from the start; over it, only
        // when asked for.
        m_wanted = placement != Placement::Over;
        arrange(placement);
    }
    setGeometry(room);
    setText(text);
    setVisible(m_wanted);
    if (m_wanted)
        raise();
}

bool SheetPanel::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_backdrop && event->type() == QEvent::Resize)
        || (watched == m_front && event->type() == QEvent::Resize))
        place();
    if (watched == m_table && event->type() == QEvent::Resize && m_text)
        fitRows();
    // The backdrop brings the window to the front whenever it is activated;
    // a sheet shown over the window stays over it.
    if (watched == m_front && event->type() == QEvent::ZOrderChange && !besideWindow() && isVisible())
        raise();
    return QWidget::eventFilter(watched, event);
}

void SheetPanel::mousePressEvent(QMouseEvent *event)
{
    // Not on to the backdrop, whose click brings the window to the front.
    event->accept();
}

void SheetPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        fillTable();
    QWidget::changeEvent(event);
}

void SheetPanel::toggleShown()
{
    m_wanted = !isVisible();
    if (m_wanted) {
        setVisible(true);
        raise();
        // Over the window, the keys go to the sheet while it is there, and
        // back to where they were when it goes.
        if (!besideWindow()) {
            m_focusBefore = focusedControl();
            m_table->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    const bool focusInside = isAncestorOf(QApplication::focusWidget());
    setVisible(false);
    if (focusInside && m_front)
        giveFocusBack(isAncestorOf(m_focusBefore) ? nullptr : m_focusBefore.data(), *m_front);
}

void SheetPanel::closeOverWindow()
{
    if (!besideWindow() && isVisible())
        toggleShown();
}

// Over the window, Tab and Shift+Tab stay on the sheet: the controls under
// it are not to be reached unseen.  Beside it, they go on to the window.
bool SheetPanel::focusNextPrevChild(bool next)
{
    if (besideWindow())
        return QWidget::focusNextPrevChild(next);
    return focusRoundWithin(*this, next);
}

void SheetPanel::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_sheet.tabSeparated(separator())));
}

namespace {

// The question names the rows by their count, in Czech's three forms.
QString clearQuestion(std::size_t rows)
{
    if (rows == 1)
        return QStringLiteral("Smazat 1 měření?");
    if (rows <= 4)
        return QStringLiteral("Smazat všechna %1 měření?").arg(rows);
    return QStringLiteral("Smazat všech %1 měření?").arg(rows);
}

} // namespace

void SheetPanel::clearWithConfirmation()
{
    if (m_sheet.empty() || m_endedWhileAsking)
        return;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Smazat měření"), clearQuestion(m_sheet.rows().size()),
                         QMessageBox::NoButton, this);
    QPushButton *clear = question.addButton(QStringLiteral("Smazat"), QMessageBox::DestructiveRole);
    QPushButton *keep = question.addButton(QStringLiteral("Ponechat"), QMessageBox::RejectRole);
    // Return and Escape keep the rows: a stray key must not lose a lesson's measurements.
    question.setDefaultButton(keep);
    question.setEscapeButton(keep);
    // A run goes on while the question is open; the rows it adds were not
    // named by it and stay.
    m_endedWhileAsking.emplace();
    question.exec();
    const std::vector<heat::Measurement> ended = std::move(*m_endedWhileAsking);
    m_endedWhileAsking.reset();
    if (question.clickedButton() != clear)
        return;
    m_sheet.clear();
    for (const heat::Measurement &row : ended)
        m_sheet.add(row);
    fillTable();
    emit rowsChanged(m_sheet);
}

void SheetPanel::restore(const heat::MeasurementSheet &saved)
{
    m_sheet = saved;
    fillTable();
}

void SheetPanel::addRun(const heat::Measurement &row)
{
    if (m_endedWhileAsking)
        m_endedWhileAsking->push_back(row);
    const std::size_t before = m_sheet.rows().size();
    const int index = static_cast<int>(m_sheet.add(row));
    if (m_sheet.rows().size() > before) {
        // The new row goes in with its cells, in its place by length: a
        // screen reader is told of one row inserted, and of nothing else.
        QList<QStandardItem *> cells;
        for (const QString &text : cellTexts(row))
            cells.append(newCell(text));
        m_rows->insertRow(index, cells);
    } else {
        showRow(index);
    }
    showPlot();
    m_table->scrollTo(m_rows->index(index, 0));
    emit rowsChanged(m_sheet);
}

void SheetPanel::addTemperatures(double seconds, double upper, double lower)
{
    m_graph->addSample(seconds, upper, lower);
}

std::string SheetPanel::separator() const
{
    return decimalPoint(locale()).toStdString();
}

QStringList SheetPanel::cellTexts(const heat::Measurement &row) const
{
    const std::string point = separator();
    const long long values[] = {row.lengthTenths * 10LL, row.upperHundredths, row.lowerHundredths};
    QStringList texts;
    for (const long long value : values)
        texts.append(QString::fromStdString(heat::fixedPoint(value, 2, point)));
    return texts;
}

// Writes only the cells whose text changes: a length measured again tells a
// screen reader of its new times, not of the whole row or table again.
void SheetPanel::showRow(int index)
{
    const QStringList texts = cellTexts(m_sheet.rows()[static_cast<std::size_t>(index)]);
    for (int column = 0; column < 3; ++column) {
        if (QStandardItem *shown = m_rows->item(index, column)) {
            if (shown->text() != texts[column])
                shown->setText(texts[column]);
            continue;
        }
        m_rows->setItem(index, column, newCell(texts[column]));
    }
}

void SheetPanel::fillTable()
{
    const int rows = static_cast<int>(m_sheet.rows().size());
    m_rows->setRowCount(rows);
    for (int i = 0; i < rows; ++i)
        showRow(i);
    showPlot();
}

// The plot redrawn from the rows, and what it shows told in words.
void SheetPanel::showPlot()
{
    m_plot->setAccessibleDescription(QString::fromStdString(m_sheet.summary()));
    m_plot->update();
}

void connectSheet(TForm1 &window, TeacherKeys &keys, SheetPanel &sheet)
{
    QObject::connect(&window, &TForm1::runFinished, &sheet, &SheetPanel::addRun);
    QObject::connect(&window, &TForm1::ticksRun, &sheet, &SheetPanel::addTemperatures);
    QObject::connect(&window, &TForm1::runReset, sheet.liveGraph(), &LiveGraph::clear);
    QObject::connect(&keys, &TeacherKeys::sheetToggleRequested, &sheet, &SheetPanel::toggleShown);
    QObject::connect(&keys, &TeacherKeys::sheetCopyRequested, &sheet, &SheetPanel::copyToClipboard);
    QObject::connect(&keys, &TeacherKeys::sheetClearRequested, &sheet, &SheetPanel::clearWithConfirmation);
    QObject::connect(&keys, &TeacherKeys::closeRequested, &sheet, &SheetPanel::closeOverWindow);
}
