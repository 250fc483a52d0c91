// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet with the real window on the real backdrop: the rows
// its runs add against heat-trace's sheet for the same runs, the clipboard,
// the confirmation before clearing, where the sheet goes on the screens of a
// classroom and how large its text is there, what a screen reader reads,
// the live graph emptied by Reset and its rods told apart, and the window's
// pixels left as they were.  With RODHEAT_SHEET_PICTURES=DIR it also saves the
// pictures the README shows (docs/make-sheet-screenshots.sh).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "support/Pixels.h"
#include "ui/Main.h"
#include "ui/Pozadi.h"
#include "lesson/SheetPanel.h"
#include "lesson/TeacherKeys.h"

namespace {

// A lesson's five lengths and one measured again, in tenths of a centimetre.
const std::vector<int> kLesson = {600, 200, 1000, 400, 800, 600};

class SheetOnBackdrop : public testing::Test {
protected:
    // The backdrop as large as a screen of `size` pixels at the test's scale.
    void build(QSize size)
    {
        backdrop = std::make_unique<TForm2>();
        window = new TForm1(nullptr, backdrop.get());
        backdrop->setFrontWindow(window);
        sheet = new SheetPanel(backdrop.get(), window);
        keys = new TeacherKeys(*backdrop, *window);
        connectSheet(*window, *keys, *sheet);
        backdrop->resize(size);
        backdrop->show();
        window->show();
        QApplication::processEvents();
    }

    QSlider *slider(const char *name) { return window->findChild<QSlider *>(QString::fromLatin1(name)); }

    // One run at ten-fold speed, the window's ticks delivered until its
    // timer stops by itself.  `ticks` stops it early, mid-run.
    void run(int length, int ticks = -1)
    {
        window->Button3Click();
        slider("trcS2")->setValue(length);
        slider("TrackBar1")->setValue(2);
        window->Button1Click();
        for (int i = 0; window->Timer1().isActive() && i != ticks; ++i)
            window->Timer1Timer();
    }

    // heat-trace's sheet after the same runs, with the window's separator.
    static QString traced(const std::vector<int> &lengths)
    {
        QByteArray script = "speed 2\n";
        for (const int length : lengths)
            script += "reset\nlength " + QByteArray::number(length) + "\nstart\ntick 1000\n";
        script += "sheet\n";
        QProcess trace;
        trace.start(QString::fromLocal8Bit(qgetenv("HEAT_TRACE")), {QStringLiteral("--decimal"), QLocale().decimalPoint()});
        trace.write(script);
        trace.closeWriteChannel();
        if (!trace.waitForFinished(20000) || trace.exitCode() != 0)
            return QStringLiteral("heat-trace failed: ") + QString::fromUtf8(trace.readAllStandardError());
        const QString output = QString::fromUtf8(trace.readAllStandardOutput());
        // The sheet is all after the last JSON line.
        return output.mid(output.lastIndexOf(QLatin1Char('}')) + 2);
    }

    QImage picture(QWidget *widget) { return asRgb(widget->grab().toImage()); }

    // The window's part of the backdrop's picture, in device pixels.
    QImage windowArea()
    {
        const QImage whole = picture(backdrop.get());
        const qreal ratio = whole.devicePixelRatio();
        const QRect area(window->geometry().topLeft() * ratio, window->size() * ratio);
        return whole.copy(area);
    }

    void savePicture(const char *name)
    {
        const QString dir = QString::fromLocal8Bit(qgetenv("RODHEAT_SHEET_PICTURES"));
        if (!dir.isEmpty()) {
            ASSERT_TRUE(backdrop->grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
        }
    }

    std::unique_ptr<TForm2> backdrop;
    TForm1 *window = nullptr;
    SheetPanel *sheet = nullptr;
    TeacherKeys *keys = nullptr;
};

TEST_F(SheetOnBackdrop, RunsToTheEndAddTheRowsHeatTraceGives)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("HEAT_TRACE")) << "HEAT_TRACE names the heat-trace executable";
    build({1366, 768});
    for (const int length : kLesson)
        run(length);
    // A run stopped by Reset adds nothing.
    run(300, 50);
    window->Button3Click();

    const QString expected = traced(kLesson);
    ASSERT_EQ(sheet->sheet().rows().size(), 5u);
    EXPECT_EQ(QString::fromStdString(sheet->sheet().tabSeparated(QLocale().decimalPoint().toStdString())), expected);
    sheet->copyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    // The table shows the same numbers, a row a length.
    const QAbstractItemModel *table = sheet->findChild<QTableView *>(QStringLiteral("tabulkaMereni"))->model();
    const QStringList lines = expected.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(table->rowCount(), lines.size());
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(table->index(row, column).data().toString(), lines[row].split(QLatin1Char('\t'))[column])
                << row << "," << column;
}

TEST_F(SheetOnBackdrop, ScreenReaderReadsTheCellsAndWhatThePlotShows)
{
    build({1366, 768});
    for (const int length : kLesson)
        run(length);
    QAccessibleInterface *table
        = QAccessible::queryAccessibleInterface(sheet->findChild<QTableView *>(QStringLiteral("tabulkaMereni")));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Tabulka měření"));
    EXPECT_EQ(table->tableInterface()->rowCount(), 5);
    QAccessibleInterface *cell = table->tableInterface()->cellAt(1, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QLocale().toString(8.0, 'f', 2));
    EXPECT_EQ(table->tableInterface()->columnDescription(0), QStringLiteral("Délka (cm)"));

    QAccessibleInterface *plot = QAccessible::queryAccessibleInterface(sheet->findChild<LawPlot *>());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->text(QAccessible::Description), QStringLiteral("5 měření, čas roste s délkou přímo úměrně"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet)->text(QAccessible::Name), QStringLiteral("Měření"));
}

// A run that adds a row between others tells of that row alone, inserted in
// its place; a length measured again with the same times tells nothing.  A
// screen reader hears of the table what its model reports.
TEST_F(SheetOnBackdrop, TellsOfTheNewRowAlone)
{
    build({1366, 768});
    for (const int length : {200, 600, 1000})
        run(length);
    const QAbstractItemModel *cells = sheet->findChild<QTableView *>(QStringLiteral("tabulkaMereni"))->model();
    QSignalSpy inserted(cells, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(cells, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(cells, &QAbstractItemModel::modelReset);
    run(400);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 1);
    EXPECT_EQ(cells->index(1, 0).data().toString(), QLocale().toString(40.0, 'f', 2));
    run(600);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(reset.size(), 0);
}

// The question before clearing: the count in Czech's three forms; Return
// and Escape keep the rows, only the "Smazat" button clears them, and only
// the rows the question named: a run that ends while it is open stays.
void pressReturn(QMessageBox &box)
{
    QTest::keyClick(&box, Qt::Key_Return);
}

void pressEscape(QMessageBox &box)
{
    QTest::keyClick(&box, Qt::Key_Escape);
}

void spaceOnSmazat(QMessageBox &box)
{
    for (QPushButton *button : box.findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Smazat"))
            QTest::keyClick(button, Qt::Key_Space);
}

struct ClearCase {
    const char *name;
    std::vector<int> lengths;  // the runs before the question
    const char *question;
    void (*press)(QMessageBox &);
    int endsWhileAsked;  // the length of a run that ends while the question is open, or 0
    std::vector<int> left;  // the lengths left in the sheet
};

class SheetClearing : public SheetOnBackdrop, public testing::WithParamInterface<ClearCase> {};

TEST_P(SheetClearing, ClearsOnlyTheNamedRowsWhenConfirmed)
{
    const ClearCase &c = GetParam();
    build({1366, 768});
    for (const int length : c.lengths)
        run(length);
    const std::vector<heat::Measurement> before = sheet->sheet().rows();
    // Every change of the rows is told, so that it is saved.
    std::optional<std::vector<heat::Measurement>> told;
    QObject::connect(sheet, &SheetPanel::rowsChanged, [&](const heat::MeasurementSheet &rows) { told = rows.rows(); });
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        asked = box != nullptr;
        if (!box)
            return;
        EXPECT_EQ(box->text(), QString::fromUtf8(c.question));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Smazat měření"));
        if (c.endsWhileAsked)
            run(c.endsWhileAsked);
        c.press(*box);
    });
    sheet->clearWithConfirmation();
    EXPECT_TRUE(asked);
    std::vector<int> left;
    for (const heat::Measurement &row : sheet->sheet().rows())
        left.push_back(row.lengthTenths);
    EXPECT_EQ(left, c.left);
    const QAbstractItemModel *table = sheet->findChild<QTableView *>(QStringLiteral("tabulkaMereni"))->model();
    EXPECT_EQ(table->rowCount(), static_cast<int>(c.left.size()));
    if (sheet->sheet().rows() != before) {
        ASSERT_TRUE(told);
        EXPECT_EQ(*told, sheet->sheet().rows());
    } else {
        EXPECT_FALSE(told);
    }
}

const ClearCase kClearCases[] = {
    {"return_on_the_default_button", {500, 700}, "Smazat všechna 2 měření?", pressReturn, 0, {500, 700}},
    {"escape", {500, 700}, "Smazat všechna 2 měření?", pressEscape, 0, {500, 700}},
    {"space_on_smazat", {500, 700}, "Smazat všechna 2 měření?", spaceOnSmazat, 0, {}},
    {"one_row", {300}, "Smazat 1 měření?", spaceOnSmazat, 0, {}},
    {"four_rows", {200, 400, 600, 800}, "Smazat všechna 4 měření?", spaceOnSmazat, 0, {}},
    {"five_rows", {200, 400, 600, 800, 1000}, "Smazat všech 5 měření?", spaceOnSmazat, 0, {}},
    {"run_ending_while_asked_stays", {500, 700}, "Smazat všechna 2 měření?", spaceOnSmazat, 900, {900}},
    {"length_measured_again_while_asked_stays", {500, 700}, "Smazat všechna 2 měření?", spaceOnSmazat, 500, {500}},
    {"run_ending_while_asked_kept_with_the_rest", {500, 700}, "Smazat všechna 2 měření?", pressEscape, 900,
     {500, 700, 900}},
};

INSTANTIATE_TEST_SUITE_P(Answers, SheetClearing, testing::ValuesIn(kClearCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Where the sheet goes on the screens of a classroom: beside or below the
// window where the backdrop leaves room, shown from the start and off the
// window; otherwise over it and only on request.  Wherever it is, a
// lesson's ten runs show without scrolling, in text no smaller than the
// window's captions.  Screens in device pixels: the run at twice the size
// (QT_SCALE_FACTOR=2, ui_sheet_hidpi_test) has a backdrop of half as many.
struct PlacementCase {
    const char *name;
    QSize screen;
    SheetPanel::Placement atSingleSize;
    SheetPanel::Placement atDoubleSize;
};

using Placement = SheetPanel::Placement;

class SheetPlacement : public SheetOnBackdrop, public testing::WithParamInterface<PlacementCase> {
protected:
    static qreal scale() { return qApp->devicePixelRatio(); }
    Placement expected() const { return scale() > 1 ? GetParam().atDoubleSize : GetParam().atSingleSize; }
    void build() { SheetOnBackdrop::build(GetParam().screen / scale()); }
};

TEST_P(SheetPlacement, OffTheWindowWhereThereIsRoomOtherwiseOverOnRequest)
{
    build();
    const bool off = expected() != Placement::Over;
    EXPECT_EQ(sheet->placement(), expected());
    EXPECT_EQ(sheet->besideWindow(), off);
    EXPECT_EQ(sheet->isVisible(), off);
    EXPECT_TRUE(backdrop->rect().contains(sheet->geometry()));
    if (off) {
        EXPECT_FALSE(sheet->geometry().intersects(window->geometry()));
        if (expected() == Placement::Beside) {
            EXPECT_GE(sheet->width(), SheetPanel::kNarrowest);
        }
        // In front of whatever else the backdrop holds: on a screen smaller
        // than the window, the view that shows it scaled down.
        QWidget *top = backdrop->childAt(sheet->geometry().center());
        EXPECT_TRUE(top == sheet || sheet->isAncestorOf(top)) << "the sheet is under something";
    }
    sheet->toggleShown();
    EXPECT_EQ(sheet->isVisible(), !off);
    if (!off) {
        EXPECT_TRUE(sheet->geometry().intersects(window->geometry()));
        EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget())) << "the sheet over the window has the keys";
        // The backdrop, activated or clicked, brings the window forward: not over the sheet.
        backdrop->FormActivate();
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(sheet->width() - 4, 4));
        QApplication::processEvents();
        QWidget *top = backdrop->childAt(sheet->geometry().center());
        EXPECT_TRUE(top == sheet || sheet->isAncestorOf(top)) << "the sheet stays over the window";
    }
    sheet->toggleShown();
    EXPECT_EQ(sheet->isVisible(), off);
    EXPECT_TRUE(window->isAncestorOf(QApplication::focusWidget()) || off);
}

TEST_P(SheetPlacement, TenRunsShowWithoutScrollingInTextTheClassReads)
{
    build();
    for (int run = 0; run < SheetPanel::kRowsShown; ++run) {
        const int length = 200 + 80 * run;
        sheet->addRun({length, 400, 2LL * length});
    }
    if (!sheet->isVisible())
        sheet->toggleShown();
    QApplication::processEvents();

    auto *table = sheet->findChild<QTableView *>(QStringLiteral("tabulkaMereni"));
    ASSERT_EQ(table->model()->rowCount(), SheetPanel::kRowsShown);
    EXPECT_FALSE(table->verticalScrollBar()->isVisible());
    EXPECT_EQ(table->verticalScrollBar()->maximum(), 0);
    const QRect last = table->visualRect(table->model()->index(SheetPanel::kRowsShown - 1, 2));
    EXPECT_TRUE(table->viewport()->rect().contains(last)) << "the tenth row is cut off";

    const int caption = window->font().pixelSize();
    ASSERT_GT(caption, 0);
    EXPECT_GE(QFontInfo(table->font()).pixelSize(), caption);
    EXPECT_GE(QFontInfo(sheet->findChild<LawPlot *>()->font()).pixelSize(), caption);
    EXPECT_GE(QFontInfo(sheet->liveGraph()->font()).pixelSize(), caption);
    // Both plots keep a size their labels fit in.
    const QWidget *plots[] = {sheet->findChild<LawPlot *>(), sheet->liveGraph()};
    for (const QWidget *plot : plots)
        EXPECT_GE(plot->height(), 6 * QFontMetrics(plot->font()).height()) << plot->objectName().toStdString();
}

const PlacementCase kPlacements[] = {
    {"laptop_1366x768", {1366, 768}, Placement::Beside, Placement::Over},
    {"monitor_1280x1024", {1280, 1024}, Placement::Below, Placement::Over},
    {"old_projector_800x600", {800, 600}, Placement::Over, Placement::Over},
    {"projector_1024x768", {1024, 768}, Placement::Over, Placement::Over},
    {"full_hd_1920x1080", {1920, 1080}, Placement::Beside, Placement::Over},
    {"portrait_768x1024", {768, 1024}, Placement::Below, Placement::Over},
};

INSTANTIATE_TEST_SUITE_P(Screens, SheetPlacement, testing::ValuesIn(kPlacements),
                         [](const auto &info) { return std::string(info.param.name); });

// At 1366 × 768 the table's numbers are larger than the window's captions:
// what the back of the class could not read at 14 pixels.
TEST_F(SheetOnBackdrop, TableTextGrowsWithTheRoom)
{
    build({1366, 768});
    const int beside = QFontInfo(sheet->findChild<QTableView *>()->font()).pixelSize();
    EXPECT_GE(beside, window->font().pixelSize() * 3 / 2);
    // On a larger screen's room, larger still.
    backdrop->resize(1920, 1080);
    QApplication::processEvents();
    EXPECT_GT(QFontInfo(sheet->findChild<QTableView *>()->font()).pixelSize(), beside);
}

// A screen's change puts the sheet where the new one has room for it, and
// what the screen shows is what the backdrop draws: nothing is left of
// the sheet where it was.  At single size only: the offscreen screen hands
// out a doubled window's pixels cut to its size in the window's units.
TEST_F(SheetOnBackdrop, AScreenChangeLeavesNothingWhereTheSheetWas)
{
    build({1280, 1024});
    sheet->addRun({600, 400, 1200});
    const QSize screens[] = {{1366, 768}, {840, 470}, {1280, 1024}, {768, 1024}, {1920, 1080}, {1280, 1024}};
    for (const QSize size : screens) {
        const QRect before = sheet->isVisible() ? sheet->geometry() : QRect();
        backdrop->resize(size);
        QApplication::processEvents();
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // The backing store's pixels: what the screen shows.
        const QImage shown = asRgb(backdrop->screen()->grabWindow(backdrop->winId()).toImage());
        EXPECT_TRUE(samePixels(shown, picture(backdrop.get()))) << name.toStdString();
        if (sheet->isVisible()) {
            QWidget *top = backdrop->childAt(sheet->geometry().center());
            EXPECT_TRUE(top == sheet || sheet->isAncestorOf(top))
                << name.toStdString() << ": the sheet is under something";
        }
        // Where the sheet was and nothing is now, black.
        QRegion gone = QRegion(before) & QRegion(backdrop->rect());
        gone -= QRegion(window->geometry());
        if (sheet->isVisible())
            gone -= QRegion(sheet->geometry());
        for (const QRect &rect : gone) {
            EXPECT_EQ(QColor(shown.pixel(rect.center())), QColor(Qt::black)) << name.toStdString();
        }
    }
}

// The lesson on the screen: five lengths in the table and the plot, a sixth
// run half-way in the live graph.  The window's own area is exactly what it
// draws without the sheet.  At 1× on 1366 × 768 the sheet is beside the
// window, on 1280 × 1024 below it; at 2× (QT_SCALE_FACTOR=2) on
// 1920 × 1080, over it.
TEST_F(SheetOnBackdrop, LessonPicture)
{
    const bool projector = qgetenv("QT_SCALE_FACTOR") == "2";
    build(projector ? QSize(960, 540) : QSize(1366, 768));
    for (const int length : {200, 400, 600, 800, 1000})
        run(length);
    run(700, 60);  // 6 s of 14 at ten-fold: mid-run, paused for the pictures
    window->Button2Click();
    QApplication::processEvents();
    EXPECT_GT(sheet->liveGraph()->sampleCount(), 50);

    if (!projector) {
        // Beside or below the window: the window's area is what the window
        // draws on its own, and stays so when the sheet goes.
        struct Screen {
            QSize size;
            SheetPanel::Placement placement;
            const char *picture;
        };
        for (const Screen &screen : {Screen{{1366, 768}, SheetPanel::Placement::Beside, "sheet-1366x768.png"},
                                     Screen{{1280, 1024}, SheetPanel::Placement::Below, "sheet-1280x1024.png"}}) {
            backdrop->resize(screen.size);
            QApplication::processEvents();
            EXPECT_EQ(sheet->placement(), screen.placement) << screen.picture;
            ASSERT_TRUE(sheet->isVisible()) << screen.picture;
            const QImage withSheet = windowArea();
            EXPECT_TRUE(samePixels(withSheet, picture(window))) << screen.picture;
            savePicture(screen.picture);
            sheet->toggleShown();
            EXPECT_TRUE(samePixels(windowArea(), withSheet)) << screen.picture;
            sheet->toggleShown();
        }
    } else {
        // Over the window: not there until asked for, and nothing of it
        // left behind once sent away again.
        EXPECT_FALSE(sheet->isVisible());
        const QImage withoutSheet = windowArea();
        sheet->toggleShown();
        QApplication::processEvents();
        const QImage whole = picture(backdrop.get());
        EXPECT_EQ(whole.size(), QSize(1920, 1080));
        EXPECT_FALSE(samePixels(windowArea(), withoutSheet)) << "the sheet is drawn over the window";
        savePicture("sheet-1920x1080-2x.png");
        sheet->toggleShown();
        EXPECT_TRUE(samePixels(windowArea(), withoutSheet));
    }
}

// The live graph repaints only the segment a new sample adds.
TEST_F(SheetOnBackdrop, LiveGraphAsksForTheNewSegmentOnly)
{
    build({1366, 768});
    LiveGraph *graph = sheet->liveGraph();
    struct Spy : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } spy;
    run(1000, 100);
    QApplication::processEvents();
    graph->installEventFilter(&spy);
    for (int i = 0; i < 5; ++i)
        window->Timer1Timer();
    QTest::qWait(50);
    graph->removeEventFilter(&spy);
    ASSERT_FALSE(spy.painted.isEmpty());
    // Five ticks of ten-fold speed move the curves a few pixels: a few
    // small rectangles, not the graph.
    int area = 0;
    for (const QRect &rect : spy.painted)
        area += rect.width() * rect.height();
    EXPECT_LT(spy.painted.boundingRect().width(), graph->width() / 10);
    EXPECT_LT(area, graph->width() * graph->height() / 20);
}

// What the pieces painted one by one add up to on the screen is the graph
// drawn whole: each piece of the dashed line goes on with its dashes.
TEST_F(SheetOnBackdrop, LiveGraphPiecesAddUpToTheWholeGraph)
{
    build({1366, 768});
    LiveGraph *graph = sheet->liveGraph();
    window->Button3Click();
    slider("trcS2")->setValue(1000);
    slider("TrackBar1")->setValue(2);
    window->Button1Click();
    for (int tick = 0; tick < 150; ++tick) {
        window->Timer1Timer();
        QApplication::processEvents();
    }
    ASSERT_GT(graph->sampleCount(), 100);
    const QImage shown = asRgb(backdrop->screen()->grabWindow(backdrop->winId()).toImage());
    const QImage whole = picture(graph);
    const QImage pieces = shown.copy(QRect(graph->mapTo(backdrop.get(), QPoint()), whole.size()));
    ASSERT_EQ(pieces.size(), whole.size());
    // Where two pieces meet, the antialiased edge of the line is blended
    // twice, a shade darker, and which ticks share a repaint depends on the
    // machine's speed; a dash out of step is the line's colour against the
    // paper, or the paper against the line.
    QRect outOfStep;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = pieces.pixel(x, y), b = whole.pixel(x, y);
            const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))});
            if (most > 128)
                outOfStep |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_TRUE(outOfStep.isEmpty()) << "pieces differ from the whole graph within " << outOfStep.x() << ","
                                     << outOfStep.y() << " " << outOfStep.width() << "x" << outOfStep.height();
}

// Reset mid-run empties the live graph as it empties the readouts, and a
// run started after it draws from the origin.
TEST_F(SheetOnBackdrop, ResetEmptiesTheLiveGraph)
{
    build({1366, 768});
    LiveGraph *graph = sheet->liveGraph();
    QApplication::processEvents();
    const QImage empty = picture(graph);
    run(1000, 60);
    QApplication::processEvents();
    ASSERT_GT(graph->sampleCount(), 50);
    window->Button3Click();
    QApplication::processEvents();
    EXPECT_LE(graph->sampleCount(), 1);
    EXPECT_TRUE(samePixels(picture(graph), empty)) << "the stopped run's lines are still drawn";
    // R, the teacher's key, presses the window's Reset as a pupil would.
    run(400, 20);
    ASSERT_GT(graph->sampleCount(), 10);
    window->controls().reset->click();
    EXPECT_LE(graph->sampleCount(), 1);
}

// The two rods' lines differ by more than a shade: blue against red, apart
// on the blue-yellow axis that the commonest colour blindness keeps.
TEST_F(SheetOnBackdrop, TheRodsLinesDifferInColour)
{
    build({1366, 768});
    run(1000, 35);  // 3,5 s: the upper rod at 87,5 °C, the lower at 17,5 °C
    QApplication::processEvents();
    const QImage graph = picture(sheet->liveGraph());
    const auto saturation = [](QRgb c) {
        return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
    };
    // In each column left of the legend, the topmost coloured pixels are
    // the upper rod's line and the lowest the lower rod's, where the two
    // are apart: the most saturated of each stands for its line.
    QRgb upper = qRgb(255, 255, 255), lower = upper;
    for (int x = 0; x < graph.width() * 9 / 20; ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < graph.height(); ++y) {
            if (saturation(graph.pixel(x, y)) > 80) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0 || bottom - top < graph.height() / 10)
            continue;
        for (int y = top; y < top + 3; ++y)
            if (saturation(graph.pixel(x, y)) > saturation(upper))
                upper = graph.pixel(x, y);
        for (int y = bottom - 2; y <= bottom; ++y)
            if (saturation(graph.pixel(x, y)) > saturation(lower))
                lower = graph.pixel(x, y);
    }
    ASSERT_GT(saturation(upper), 80) << "no upper rod's line found";
    ASSERT_GT(saturation(lower), 80) << "no lower rod's line found";
    const auto blueYellow = [](QRgb c) { return qBlue(c) - (qRed(c) + qGreen(c)) / 2; };
    const auto distance = [](QRgb a, QRgb b) {
        return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
    };
    EXPECT_GE(distance(upper, lower), 150) << QColor(upper).name().toStdString() << " against "
                                           << QColor(lower).name().toStdString();
    EXPECT_GE(std::abs(blueYellow(upper) - blueYellow(lower)), 120)
        << QColor(upper).name().toStdString() << " against " << QColor(lower).name().toStdString();
}

} // namespace
