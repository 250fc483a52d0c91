// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet with the real window on the real backdrop: the rows
// its runs add against heat-trace's sheet for the same runs, the clipboard,
// the confirmation before clearing, where the sheet goes on a small screen
// and on a projector, what a screen reader reads, and the window's pixels
// left as they were.  With RODHEAT_SHEET_PICTURES=DIR it also saves the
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
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>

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

// Where the sheet goes: beside the window where the backdrop leaves room,
// otherwise over it and only on request.  Sizes in the backdrop's own
// pixels: a 1920 × 1080 projector drawn at twice the size is 960 × 540.
struct PlacementCase {
    const char *name;
    QSize backdrop;
    bool beside;
};

class SheetPlacement : public SheetOnBackdrop, public testing::WithParamInterface<PlacementCase> {};

TEST_P(SheetPlacement, BesideWhereThereIsRoomOtherwiseOverOnRequest)
{
    const PlacementCase &c = GetParam();
    build(c.backdrop);
    EXPECT_EQ(sheet->besideWindow(), c.beside);
    EXPECT_EQ(sheet->isVisible(), c.beside);
    EXPECT_TRUE(backdrop->rect().contains(sheet->geometry()));
    if (c.beside) {
        EXPECT_FALSE(sheet->geometry().intersects(window->geometry()));
        EXPECT_GE(sheet->width(), SheetPanel::kNarrowest);
    }
    sheet->toggleShown();
    EXPECT_EQ(sheet->isVisible(), !c.beside);
    if (!c.beside) {
        EXPECT_TRUE(sheet->geometry().intersects(window->geometry()));
        EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget())) << "the sheet over the window has the keys";
    }
    if (!c.beside) {
        // The backdrop, activated or clicked, brings the window forward: not over the sheet.
        backdrop->FormActivate();
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(sheet->width() - 4, 4));
        QApplication::processEvents();
        QWidget *top = backdrop->childAt(sheet->geometry().center());
        EXPECT_TRUE(top == sheet || sheet->isAncestorOf(top)) << "the sheet stays over the window";
    }
    sheet->toggleShown();
    EXPECT_EQ(sheet->isVisible(), c.beside);
    EXPECT_TRUE(window->isAncestorOf(QApplication::focusWidget()) || c.beside);
}

const PlacementCase kPlacements[] = {
    {"laptop_1366x768", {1366, 768}, true},
    {"full_hd_1920x1080", {1920, 1080}, true},
    {"projector_1920x1080_at_2x", {960, 540}, false},
    {"old_projector_1024x768", {1024, 768}, false},
};

INSTANTIATE_TEST_SUITE_P(Screens, SheetPlacement, testing::ValuesIn(kPlacements),
                         [](const auto &info) { return std::string(info.param.name); });

// The lesson on the screen: five lengths in the table and the plot, a sixth
// run half-way in the live graph.  The window's own area is exactly what it
// draws without the sheet.  At 1× on 1366 × 768 the sheet is beside the
// window; at 2× (QT_SCALE_FACTOR=2) on 1920 × 1080, over it.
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
        // Beside the window: the window's area is what the window draws on its
        // own, and stays so when the sheet goes.
        const QImage withSheet = windowArea();
        EXPECT_TRUE(samePixels(withSheet, picture(window)));
        savePicture("sheet-1366x768.png");
        sheet->toggleShown();
        EXPECT_TRUE(samePixels(windowArea(), withSheet));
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

} // namespace
