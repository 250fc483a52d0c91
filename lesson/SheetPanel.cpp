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
// Both rods are drawn alike on the window, white with a red heat bar: the
// lines share the heat's red, the upper rod's dashed, as its legend says.
const QColor kUpperLine(0xA0, 0x00, 0x00);
const QColor kLowerLine(0xE0, 0x00, 0x00);
const QColor kModelLine(0x00, 0x40, 0xB0);

// A cell of the table: a number, right-aligned, read and selected but not edited.
QStandardItem *newCell(const QString &text)
{
    auto *cell = new QStandardItem(text);
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

// Pixels around a plot's axes for the tick labels and the axis titles.
constexpr int kLeftMargin = 46;
constexpr int kBottomMargin = 40;
constexpr int kTopMargin = 10;
constexpr int kRightMargin = 14;

QString decimalPoint(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    return point.isEmpty() ? QStringLiteral(".") : point;
}

QRectF marginsInside(const QRect &rect)
{
    return QRectF(rect).adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
}

// The frame of a plot: grid lines at every `xStep` and `yStep` of the data,
// labelled in the widget's locale, and the axis titles.
void drawFrame(QPainter &painter, const QWidget &widget, const QRectF &area, double xMax, double xStep,
               double yMax, double yStep, const QString &xTitle, const QString &yTitle)
{
    const QLocale locale = widget.locale();
    const QFontMetrics metrics(widget.font());
    painter.setPen(QPen(kGrid, 1));
    for (double x = 0; x <= xMax + 1e-9; x += xStep) {
        const double px = area.left() + area.width() * x / xMax;
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));
        painter.setPen(Qt::black);
        const QString label = locale.toString(x, 'g', 6);
        painter.drawText(QRectF(px - 30, area.bottom() + 2, 60, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                         label);
    }
    for (double y = 0; y <= yMax + 1e-9; y += yStep) {
        const double py = area.bottom() - area.height() * y / yMax;
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, py - metrics.height() / 2.0, area.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, locale.toString(y, 'g', 6));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawText(QRectF(area.left(), area.bottom() + metrics.height() + 2, area.width(), metrics.height()),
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
    const QRectF area = marginsInside(rect());
    constexpr double kLongest = 100.0;  // cm, the slider's longest rod
    // Twenty seconds is the longest rod's time; a slower row widens the range.
    double most = 20.0;
    for (const heat::Measurement &row : m_sheet.rows())
        most = std::max(most, row.lowerHundredths / 100.0);
    const double yMax = std::ceil(most / 5.0) * 5.0;
    drawFrame(painter, *this, area, kLongest, 20.0, yMax, 5.0, QStringLiteral("délka dolní tyče L (cm)"),
              QStringLiteral("čas ohřevu t (s)"));
    auto at = [&](double cm, double s) {
        return QPointF(area.left() + area.width() * cm / kLongest, area.bottom() - area.height() * s / yMax);
    };

    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.setClipRect(area);
    // The model: 0,2 s for every centimetre, through the origin.
    painter.setPen(QPen(kModelLine, 2));
    painter.drawLine(at(0, 0), at(kLongest, heat::predictedHundredths(1000) / 100.0));
    painter.restore();
    painter.setPen(QPen(kLowerLine.darker(150), 1));
    painter.setBrush(kLowerLine);
    for (const heat::Measurement &row : m_sheet.rows())
        painter.drawEllipse(at(row.lengthTenths / 10.0, row.lowerHundredths / 100.0), 5, 5);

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
        QStringLiteral("Teplota vzdáleného konce horní tyče čárkovaně, dolní tyče plnou čarou, od 0 do 100 °C"));
    setMinimumSize(200, 130);
    // Only the new segment is painted: the rest of the widget stays as it was.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF LiveGraph::plotArea() const
{
    return marginsInside(rect());
}

QPointF LiveGraph::toPixels(const QPointF &sample) const
{
    const QRectF area = plotArea();
    const double seconds = std::clamp(sample.x(), 0.0, kLongestSeconds);
    const double degrees = std::clamp(sample.y(), 0.0, 100.0);
    return {area.left() + area.width() * seconds / kLongestSeconds, area.bottom() - area.height() * degrees / 100.0};
}

void LiveGraph::addSample(double seconds, double upper, double lower)
{
    if (!m_upper.isEmpty() && seconds < m_upper.last().x()) {
        m_upper.clear();
        m_lower.clear();
        update();
    }
    if (m_upper.isEmpty()) {
        // Every run starts cold.
        m_upper.append({0, 0});
        m_lower.append({0, 0});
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
    const QRectF segment = QRectF(upperFrom, toPixels(m_upper.last())).normalized()
                               .united(QRectF(lowerFrom, toPixels(m_lower.last())).normalized());
    // The pen's width and its antialiased edge on every side.
    update(segment.adjusted(-3, -3, 3, 3).toAlignedRect());
}

void LiveGraph::resizeEvent(QResizeEvent *event)
{
    m_axes = QPixmap();
    QWidget::resizeEvent(event);
}

void LiveGraph::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::FontChange)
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
    const QRectF area = plotArea();
    drawFrame(painter, *this, area, kLongestSeconds, 5.0, 100.0, 25.0, QStringLiteral("čas t (s)"),
              QStringLiteral("teplota (°C)"));
    // The legend, in the corner no curve reaches: late and still cold.
    const QFontMetrics metrics(font());
    const double legendWidth = 30 + metrics.horizontalAdvance(QStringLiteral("horní tyč"));
    const QPointF corner(area.right() - legendWidth - 4, area.bottom() - 2 * metrics.height() - 4);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto entry = [&](int row, const QColor &colour, Qt::PenStyle style, const QString &text) {
        const double y = corner.y() + row * metrics.height() + metrics.height() / 2.0;
        painter.setPen(QPen(colour, 3, style, Qt::FlatCap));
        painter.drawLine(QPointF(corner.x(), y), QPointF(corner.x() + 24, y));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(corner.x() + 30, y + metrics.ascent() / 2.0 - 1), text);
    };
    entry(0, kUpperLine, Qt::DashLine, QStringLiteral("horní tyč"));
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
    painter.setClipRect(plotArea().adjusted(0, -2, 2, 0).toAlignedRect() & dirty);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the samples whose segments reach into the dirty columns.
    const QRectF area = plotArea();
    const double from = (dirty.left() - 4 - area.left()) / area.width() * kLongestSeconds;
    const double to = (dirty.right() + 4 - area.left()) / area.width() * kLongestSeconds;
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
    QPen dashed(kUpperLine, 3, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin);
    double before = 0;
    for (qsizetype i = 1; i <= begin; ++i) {
        const QPointF step = toPixels(m_upper[i]) - toPixels(m_upper[i - 1]);
        before += std::hypot(step.x(), step.y());
    }
    dashed.setDashOffset(before / dashed.widthF());
    draw(m_upper, dashed);
    draw(m_lower, QPen(kLowerLine, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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

    m_layout->setContentsMargins(8, 6, 8, 8);
    m_layout->setSpacing(6);

    if (m_backdrop)
        m_backdrop->installEventFilter(this);
    if (m_front)
        m_front->installEventFilter(this);
    place();
}

void SheetPanel::place()
{
    if (!m_backdrop)
        return;
    constexpr int kMargin = 8;
    constexpr int kWidest = 520;
    const QSize area = m_backdrop->size();
    const int frontWidth = m_front ? m_front->width() : 0;
    const int room = (area.width() - frontWidth) / 2 - 2 * kMargin;
    const bool beside = room >= kNarrowest;
    if (beside != m_beside || !m_placed) {
        m_placed = true;
        m_beside = beside;
        // Beside the window the sheet is there from the start; over it, only
        // when asked for.
        m_wanted = beside;
        while (m_layout->count() > 0)
            delete m_layout->takeAt(0);  // the item, not its widget
        if (beside) {
            // One column: the table, the law, the live graph.
            m_layout->addWidget(m_title, 0, 0);
            m_layout->addWidget(m_table, 1, 0);
            m_layout->addWidget(m_plot, 2, 0);
            m_layout->addWidget(m_graph, 3, 0);
            m_layout->setColumnStretch(1, 0);
            m_layout->setRowStretch(1, 4);
            m_layout->setRowStretch(2, 5);
            m_layout->setRowStretch(3, 5);
        } else {
            // Over the window: the table on the left, both plots on the right.
            m_layout->addWidget(m_title, 0, 0, 1, 2);
            m_layout->addWidget(m_table, 1, 0, 2, 1);
            m_layout->addWidget(m_plot, 1, 1);
            m_layout->addWidget(m_graph, 2, 1);
            m_layout->setColumnStretch(0, 2);
            m_layout->setColumnStretch(1, 3);
            m_layout->setRowStretch(1, 1);
            m_layout->setRowStretch(2, 1);
            m_layout->setRowStretch(3, 0);
        }
    }
    if (beside) {
        const int width = std::min(room, kWidest);
        const int left = (area.width() + frontWidth) / 2 + kMargin + (room - width) / 2;
        setGeometry(left, kMargin, width, area.height() - 2 * kMargin);
    } else {
        setGeometry(2 * kMargin, 2 * kMargin, area.width() - 4 * kMargin, area.height() - 4 * kMargin);
    }
    setVisible(m_wanted);
    if (m_wanted)
        raise();
}

bool SheetPanel::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_backdrop && event->type() == QEvent::Resize)
        || (watched == m_front && event->type() == QEvent::Resize))
        place();
    // The backdrop brings the window to the front whenever it is activated;
    // a sheet shown over the window stays over it.
    if (watched == m_front && event->type() == QEvent::ZOrderChange && !m_beside && isVisible())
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
        if (!m_beside) {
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
    if (!m_beside && isVisible())
        toggleShown();
}

// Over the window, Tab and Shift+Tab stay on the sheet: the controls under
// it are not to be reached unseen.  Beside it, they go on to the window.
bool SheetPanel::focusNextPrevChild(bool next)
{
    if (m_beside)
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
    QObject::connect(&keys, &TeacherKeys::sheetToggleRequested, &sheet, &SheetPanel::toggleShown);
    QObject::connect(&keys, &TeacherKeys::sheetCopyRequested, &sheet, &SheetPanel::copyToClipboard);
    QObject::connect(&keys, &TeacherKeys::sheetClearRequested, &sheet, &SheetPanel::clearWithConfirmation);
    QObject::connect(&keys, &TeacherKeys::closeRequested, &sheet, &SheetPanel::closeOverWindow);
}
