// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson as a teacher and a pupil meet it by keys: the backdrop, the
// window, the measurement sheet and the key help put together as the
// program puts them, on the screens of a classroom.  Scenarios first, each
// one a way the keys or the focus were once lost; then a seeded monkey of
// clicker keys, teacher's keys, Tab, Space, Return and Escape that checks
// after every key what must always hold: a visible, uncovered control has
// the focus, S and Page Down start a run wherever Start is enabled, M shows
// and hides the sheet, the sheet on disk is the sheet shown, and nothing
// ends the program but the cross.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSlider>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <random>
#include <set>
#include <string>

#include "lesson/KeyHelp.h"
#include "lesson/SheetFile.h"
#include "lesson/SheetPanel.h"
#include "lesson/TeacherKeys.h"
#include "support/QtPrinters.h"
#include "ui/Main.h"
#include "ui/Pozadi.h"

namespace {

// Screens of a classroom, in the test's pixels (the scale-2 run doubles
// each, as a projector at double size does).
struct Screen {
    const char *name;
    QSize size;
};

const Screen kLaptop{"laptop_1366x768", {1366, 768}};
const Screen kMonitor{"monitor_1280x1024", {1280, 1024}};
const Screen kOldProjector{"projector_800x600", {800, 600}};
const Screen kPortrait{"portrait_768x1024", {768, 1024}};
// Too small for the sheet beside, below or above the window: the sheet
// comes over it on request.
const Screen kTight{"tight_840x470", {840, 470}};

class Classroom : public testing::Test {
protected:
    void build(QSize size)
    {
        backdrop = std::make_unique<TForm2>();
        window = new TForm1(nullptr, backdrop.get());
        backdrop->setFrontWindow(window);
        sheet = new SheetPanel(backdrop.get(), window);
        keys = new TeacherKeys(*backdrop, *window);
        connectSheet(*window, *keys, *sheet);
        ASSERT_TRUE(folder.isValid());
        file = std::make_unique<SheetFile>(folder.filePath(QStringLiteral("mereni.txt")));
        notice = new SheetNotice(backdrop.get(), window, sheet);
        connectSheetFile(*sheet, *file, *notice);
        window->Timer1().setInterval(24 * 60 * 60 * 1000);  // the test gives every tick
        backdrop->resize(size);
        backdrop->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(backdrop.get()));
        QApplication::processEvents();
        window->showInFront();
        QApplication::processEvents();
    }

    TForm1::Controls controls() const { return window->controls(); }
    QAbstractButton *cross() const { return window->findChild<QAbstractButton *>(QStringLiteral("Image2")); }

    // A key as the keyboard sends it, to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        QWidget *focused = QApplication::focusWidget();
        QTest::sendKeyEvent(QTest::Click, focused ? focused : backdrop.get(), key, text, modifiers);
        QApplication::processEvents();
    }

    void ticks(int count)
    {
        for (int i = 0; i < count && window->running(); ++i)
            window->Timer1Timer();
    }

    bool sheetOverWindow() const { return sheet->isVisible() && !sheet->besideWindow(); }

    // What must hold after every key: a control that can be seen has the
    // focus, and nothing shown over the window hides it.
    ::testing::AssertionResult focusOnAVisibleControl() const
    {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return ::testing::AssertionFailure() << "no control has the focus";
        const QString name = focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                                             : focused->objectName();
        if (!focused->isVisible())
            return ::testing::AssertionFailure() << "the focus is on the hidden " << name.toStdString();
        if (KeyHelp *help = keys->help()) {
            if (!help->isAncestorOf(focused))
                return ::testing::AssertionFailure() << "the focus is on " << name.toStdString() << " under the key help";
            // Siblings stack in the order of their parent's children.
            const QObjectList &stack = backdrop->children();
            if (help->parent() == backdrop.get() && sheet->isVisible() && stack.indexOf(help) < stack.indexOf(sheet))
                return ::testing::AssertionFailure() << "the sheet covers the key help";
            return ::testing::AssertionSuccess();
        }
        if (sheetOverWindow() && !sheet->isAncestorOf(focused))
            return ::testing::AssertionFailure() << "the focus is on " << name.toStdString() << " under the sheet";
        return ::testing::AssertionSuccess();
    }

    // Whether the file holds exactly the rows the sheet shows.
    bool fileHoldsTheSheet() const
    {
        QFile saved(file->path());
        if (!saved.exists())
            return sheet->sheet().empty();
        if (!saved.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = saved.readAll();
        const auto rows = heat::readSavedText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        return rows && rows->rows() == sheet->sheet().rows();
    }

    QTemporaryDir folder;
    std::unique_ptr<TForm2> backdrop;
    TForm1 *window = nullptr;
    SheetPanel *sheet = nullptr;
    TeacherKeys *keys = nullptr;
    std::unique_ptr<SheetFile> file;
    SheetNotice *notice = nullptr;
};

// The sheet over the window takes the focus, and every teacher's key still
// works from it; M hides it and gives the focus back.
TEST_F(Classroom, KeysWorkFromTheSheetOverTheWindow)
{
    build(kTight.size);
    ASSERT_FALSE(sheet->isVisible());
    press(Qt::Key_M);
    ASSERT_TRUE(sheetOverWindow());
    EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_D);
    EXPECT_EQ(controls().speed->value(), 2);
    press(Qt::Key_S);
    EXPECT_TRUE(window->running()) << "S did not start a run from the sheet";
    press(Qt::Key_PageUp);
    EXPECT_TRUE(window->paused()) << "Page Up did not pause from the sheet";
    press(Qt::Key_PageDown);
    EXPECT_TRUE(window->running()) << "Page Down did not continue from the sheet";
    // Tab stays on the sheet while it covers the window.
    press(Qt::Key_Tab);
    EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_Period);
    EXPECT_FALSE(sheet->isVisible()) << "the clicker's black-screen key did not hide the sheet";
    EXPECT_EQ(QApplication::focusWidget(), controls().start) << "the focus did not come back to the window";
    // Return now presses Start, never the cross.
    press(Qt::Key_B);
    press(Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible()) << "Escape did not close the sheet";
    EXPECT_TRUE(focusOnAVisibleControl());
}

// A focused slider keeps its arrows, but a clicker's Page Down is the
// teacher's: a run starts and the rod keeps its length.
TEST_F(Classroom, AClickerStartsFromAFocusedSlider)
{
    build(kLaptop.size);
    const int length = controls().length->value();
    controls().length->setFocus();
    press(Qt::Key_Left);
    EXPECT_EQ(controls().length->value(), length - 1);
    press(Qt::Key_PageDown);
    EXPECT_TRUE(window->running());
    EXPECT_EQ(controls().length->value(), length - 1);
    press(Qt::Key_PageUp);
    EXPECT_TRUE(window->paused());
    controls().speed->setFocus();
    press(Qt::Key_PageDown);
    EXPECT_TRUE(window->running());
    EXPECT_EQ(controls().speed->value(), 1) << "Page Down moved the speed slider";
}

// With the key help up, Tab, Space and Return reach nothing under it.
TEST_F(Classroom, TheHelpKeepsTheFocusAndGivesItBack)
{
    build(kLaptop.size);
    QWidget *before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    press(Qt::Key_F1);
    ASSERT_NE(keys->help(), nullptr);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return, Qt::Key_Backtab, Qt::Key_Space}) {
        press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier, key == Qt::Key_Space ? " " : "");
        ASSERT_TRUE(focusOnAVisibleControl()) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_FALSE(window->running()) << "a key under the help started a run";
    EXPECT_EQ(window->clock().SimTime, 0.0f);
    // Keys still work while it is shown.
    press(Qt::Key_S);
    EXPECT_TRUE(window->running());
    press(Qt::Key_Escape);
    EXPECT_EQ(keys->help(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

class OnEachScreen : public Classroom, public testing::WithParamInterface<Screen> {};

// Tab and Shift+Tab reach every control of the window, at every scale, and
// come round again: in the scaled view too.
TEST_P(OnEachScreen, TabReachesEveryControlBothWays)
{
    build(GetParam().size);
    const TForm1::Controls c = controls();
    const std::vector<QWidget *> all{c.start, c.pauseContinue, c.reset, c.length, c.speed, c.playCommentary,
                                     c.stopCommentary};
    for (const bool forwards : {true, false}) {
        std::set<QWidget *> seen;
        for (int i = 0; i < 40; ++i) {
            press(forwards ? Qt::Key_Tab : Qt::Key_Backtab, forwards ? Qt::NoModifier : Qt::ShiftModifier);
            ASSERT_NE(QApplication::focusWidget(), nullptr) << (forwards ? "Tab " : "Shift+Tab ") << i;
            seen.insert(QApplication::focusWidget());
        }
        for (QWidget *control : all) {
            if (control->isEnabled()) {
                EXPECT_TRUE(seen.count(control)) << (forwards ? "Tab" : "Shift+Tab") << " never reached "
                                                 << control->objectName().toStdString();
            }
        }
    }
}

// A projector's mode changed during a run: the screen shrinks below the
// window and grows back.  The focus stays where it was, keys go on.
TEST_P(OnEachScreen, AScreenChangeMidRunKeepsTheFocus)
{
    build(GetParam().size);
    press(Qt::Key_Tab);  // Pause is disabled: from Start to Reset
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    press(Qt::Key_S);
    ticks(50);
    for (const QSize size : {QSize(800, 600), GetParam().size, QSize(1920, 1080), GetParam().size}) {
        backdrop->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), focused) << size.width() << "x" << size.height();
        EXPECT_TRUE(focusOnAVisibleControl()) << size.width() << "x" << size.height();
        EXPECT_NE(QApplication::focusWidget(), cross()) << size.width() << "x" << size.height();
    }
    press(Qt::Key_PageUp);
    EXPECT_TRUE(window->paused());
    press(Qt::Key_Tab);
    press(Qt::Key_Space, Qt::NoModifier, " ");  // nothing that ends the program
    EXPECT_TRUE(focusOnAVisibleControl());
}

// A teacher's fumbling hands, a pupil's Tab and Space: hundreds of keys,
// the same ones every time for a seed, and after each what must hold.
TEST_P(OnEachScreen, KeyMonkeyNeverLosesTheKeysOrTheFocus)
{
    build(GetParam().size);
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
    };
    const Key monkeyKeys[] = {
        {Qt::Key_PageDown, {}, ""}, {Qt::Key_PageUp, {}, ""},  {Qt::Key_F5, {}, ""},     {Qt::Key_B, {}, "b"},
        {Qt::Key_Period, {}, "."},  {Qt::Key_S, {}, "s"},      {Qt::Key_P, {}, "p"},      {Qt::Key_R, {}, "r"},
        {Qt::Key_T, {}, "t"},       {Qt::Key_Plus, {}, "+"},   {Qt::Key_Minus, {}, "-"},  {Qt::Key_Z, {}, "z"},
        {Qt::Key_N, {}, "n"},       {Qt::Key_D, {}, "d"},      {Qt::Key_M, {}, "m"},      {Qt::Key_F1, {}, ""},
        {Qt::Key_Escape, {}, ""},   {Qt::Key_Tab, {}, ""},     {Qt::Key_Backtab, Qt::ShiftModifier, ""},
        {Qt::Key_Space, {}, " "},   {Qt::Key_Return, {}, "\r"}, {Qt::Key_Left, {}, ""},   {Qt::Key_Down, {}, ""},
    };
    const Key tab{Qt::Key_Tab, {}, ""};
    std::mt19937 random(20261218u + static_cast<unsigned>(GetParam().size.width()));
    std::uniform_int_distribution<std::size_t> pick(0, std::size(monkeyKeys) - 1);
    std::string history;
    for (int i = 0; i < 400; ++i) {
        const Key *picked = &monkeyKeys[pick(random)];
        // Space or Return on the cross is how a pupil ends the program: the
        // monkey goes on past it.
        if (QApplication::focusWidget() == cross() && (picked->key == Qt::Key_Space || picked->key == Qt::Key_Return))
            picked = &tab;
        const Key &key = *picked;
        // The keys so far, for a failure to be walked again by hand.
        history += " " + QKeySequence(key.key | key.modifiers).toString().toStdString();
        const std::string step = std::to_string(i) + ":" + history;
        const bool startEnabled = controls().start->isEnabled();
        const bool sheetShown = sheet->isVisible();
        press(key.key, key.modifiers, QString::fromLatin1(key.text));
        ASSERT_TRUE(focusOnAVisibleControl()) << step;
        if ((key.key == Qt::Key_S || key.key == Qt::Key_PageDown) && startEnabled) {
            ASSERT_TRUE(window->running()) << step << ": did not start a run";
        }
        if (key.key == Qt::Key_M) {
            ASSERT_NE(sheet->isVisible(), sheetShown) << step << ": M did not show or hide the sheet";
        }
        ticks(static_cast<int>(random() % 40));
        ASSERT_TRUE(fileHoldsTheSheet()) << step;
    }
    // The monkey measured something: the file was put to the test.
    EXPECT_FALSE(sheet->sheet().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, OnEachScreen, testing::Values(kLaptop, kMonitor, kOldProjector, kPortrait, kTight),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
