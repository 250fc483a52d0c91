// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a pupil sees it: what it shows after start-up in a Czech
// and an English locale, where every control stands, and a whole run driven
// by clicks, with the heat bars measured from the rendered window.
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include <chrono>
#include <thread>

#include "support/Form.h"
#include "support/Pixels.h"
#include "ui/HeatBar.h"

namespace {

struct LocaleCase {
    const char *name;
    QLocale::Language language;
    QLocale::Territory territory;
    const char *length;    // Label8
    const char *lowerRod;  // lblNazev2
    const char *upperRod;  // lblNazev1
};

class StartUp : public FormTest, public testing::WithParamInterface<LocaleCase> {};

TEST_P(StartUp, ShowsTheIdleWindow)
{
    const LocaleCase &c = GetParam();
    createForm(QLocale(c.language, c.territory));

    EXPECT_EQ(form->size(), QSize(kFormWidth, kFormHeight));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0xF7, 0xF7, 0xEF));
    EXPECT_TRUE(form->doubleBuffered());

    EXPECT_EQ(text("Label8"), c.length);
    EXPECT_EQ(text("lblNazev2"), c.lowerRod);
    EXPECT_EQ(text("lblNazev1"), c.upperRod);
    EXPECT_EQ(text("lblHT"), "0 °C");
    EXPECT_EQ(text("lblt1"), "0 s");
    EXPECT_EQ(text("lblDT"), "0 °C");
    EXPECT_EQ(text("lblt2"), "0 s");
    EXPECT_EQ(text("Label5"), "100 °C");
    EXPECT_EQ(control<QAbstractButton>("Button2")->text(), "Pauza");
    EXPECT_EQ(control<QGroupBox>("GroupBox2")->title(), "Dolní tyč");

    EXPECT_TRUE(control("Button1")->isEnabled());
    EXPECT_FALSE(control("Button2")->isEnabled());
    EXPECT_TRUE(control("Button3")->isEnabled());
    EXPECT_TRUE(control("trcS2")->isEnabled());
    EXPECT_FALSE(form->Timer1().isActive());
    EXPECT_EQ(form->clock().SimStep, 1.0f);
    EXPECT_EQ(form->focusWidget(), control("Button1"));
    for (const char *hidden : {"Kom", "KomNop", "KomCer", "KomCerNop"})
        EXPECT_FALSE(control(hidden)->isVisible()) << hidden;

    // Where everything stands, after the labels have sized themselves.
    const struct {
        const char *name;
        QRect geometry;
    } layout[] = {
        {"Image1", {8, 8, 349, 26}},      {"Shape1", {78, 203, 119, 65}},   {"Shape2", {78, 331, 593, 65}},
        {"lblHT", {679, 203, 45, 31}},    {"lblt1", {679, 235, 29, 31}},    {"lblDT", {678, 331, 45, 31}},
        {"lblt2", {678, 363, 29, 31}},    {"Label5", {8, 219, 69, 31}},     {"Label6", {8, 348, 69, 31}},
        {"Teplo1", {78, 203, 119, 65}},   {"Teplo2", {78, 331, 593, 65}},     {"Image2", {792, 8, 10, 10}},
        {"lblNazev1", {40, 168, 64, 31}}, {"Label1", {108, 168, 29, 31}},   {"lblNazev2", {32, 299, 72, 31}},
        {"Label3", {109, 299, 29, 31}},   {"Label2", {304, 104, 87, 13}},   {"Image21", {704, 24, 94, 27}},
        {"Image22", {704, 64, 25, 27}},   {"Kom", {488, 16, 94, 27}},       {"KomNop", {488, 48, 25, 27}},
        {"KomCer", {600, 16, 94, 26}},    {"KomCerNop", {600, 48, 25, 26}}, {"Button1", {218, 56, 75, 25}},
        {"Button2", {218, 96, 75, 25}},   {"Button3", {218, 136, 75, 25}},  {"GroupBox2", {19, 56, 185, 105}},
        {"Label7", {24, 18, 28, 13}},     {"Label8", {24, 40, 51, 13}},     {"trcS2", {18, 56, 150, 45}},
        {"TrackBar1", {304, 120, 81, 45}},
    };
    for (const auto &item : layout)
        EXPECT_EQ(control(item.name)->geometry(), item.geometry) << item.name;
    // The heat bars lie over the whole rods and draw nothing yet.
    EXPECT_EQ(control<HeatBar>("Teplo1")->barWidth(), 0);
    EXPECT_EQ(control<HeatBar>("Teplo2")->barWidth(), 0);
}

const LocaleCase kLocales[] = {
    {"czech", QLocale::Czech, QLocale::CzechRepublic, "100,00 cm", "100,00", "20,00"},
    {"english", QLocale::English, QLocale::UnitedStates, "100.00 cm", "100.00", "20.00"},
};

INSTANTIATE_TEST_SUITE_P(Locales, StartUp, testing::ValuesIn(kLocales),
                         [](const auto &info) { return std::string(info.param.name); });

class MainWindow : public FormTest {
protected:
    void SetUp() override { createForm(); }
};

TEST_F(MainWindow, DrawsLaterControlsOverEarlierOnesAndTabsThroughButtonsAndSliders)
{
    QStringList order;
    for (QObject *child : form->children())
        if (child->isWidgetType())
            order << child->objectName();
    EXPECT_EQ(order, QStringList({"Image1", "Shape1", "Shape2", "lblHT", "lblt1", "lblDT", "lblt2", "Label5",
                                  "Label6", "Teplo1", "Teplo2", "Image2", "lblNazev1", "Label1", "lblNazev2",
                                  "Label3", "Label2", "Image21", "Image22", "Kom", "KomNop", "KomCer",
                                  "KomCerNop", "Button1", "Button2", "Button3", "GroupBox2", "TrackBar1",
                                  // Over all the rest: the views that paint the rods' rows.
                                  "upperRodView", "lowerRodView"}));

    // Tab from Start: the disabled Pause button is passed over, and the
    // commentary pictures and the close glyph come after the sliders.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    control("Button1")->setFocus();
    QStringList tabs;
    for (int i = 0; i < 8; ++i) {
        tabs << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(tabs, QStringList({"Button1", "Button3", "trcS2", "TrackBar1", "Image21", "Image22", "Image2",
                                 "Button1"}));
}

// Width of a heat bar as drawn: its red inside between two black edges.
int drawnBarWidth(const QImage &window, const QRect &rod)
{
    const int y = rod.center().y();
    int x = rod.left() + 1;
    while (x < window.width() && window.pixelColor(x, y) == QColor(Qt::red))
        ++x;
    const int inside = x - (rod.left() + 1);
    return inside == 0 ? 0 : inside + 2;
}

TEST_F(MainWindow, ARunByClicksShowsTheReadoutsAndDrawsTheBars)
{
    const QRect upperRod(78, 203, 119, 65), lowerRod(78, 331, 593, 65);
    auto bars = [&] {
        const QImage window = form->grab().toImage();
        return std::pair(drawnBarWidth(window, upperRod), drawnBarWidth(window, lowerRod));
    };
    EXPECT_EQ(bars(), std::pair(0, 0));
    EXPECT_EQ(form->grab().toImage().pixelColor(upperRod.left() + 1, upperRod.center().y()), QColor(Qt::white));

    click("Button1");
    EXPECT_TRUE(form->Timer1().isActive());
    EXPECT_TRUE(control("Button2")->isEnabled());
    EXPECT_FALSE(control("trcS2")->isEnabled());

    ticks(400);  // the upper rod arrives
    EXPECT_EQ(text("lblHT"), "100 °C");
    EXPECT_EQ(text("lblt1"), "4,00 s");
    EXPECT_EQ(text("lblDT"), "20 °C");
    EXPECT_EQ(bars(), std::pair(119, 118));

    click("Button2");  // pause: the clock stands
    EXPECT_EQ(control<QAbstractButton>("Button2")->text(), "Pokračovat");
    EXPECT_FALSE(tick());
    click("Button2");
    EXPECT_EQ(control<QAbstractButton>("Button2")->text(), "Pauza");

    ticks(1100);
    EXPECT_EQ(text("lblt2"), "15,00 s");
    EXPECT_EQ(bars(), std::pair(119, 444));

    ticks(500);  // the lower rod arrives and the run ends
    EXPECT_EQ(text("lblDT"), "100 °C");
    EXPECT_EQ(text("lblt2"), "20,00 s");
    EXPECT_EQ(bars(), std::pair(119, 593));
    EXPECT_FALSE(form->Timer1().isActive());
    EXPECT_FALSE(control("Button2")->isEnabled());
    EXPECT_TRUE(control("trcS2")->isEnabled());

    // A shorter rod, by keyboard on the slider: the bars vanish, the rod shrinks.
    QWidget *slider = control("trcS2");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(text("Label8"), "20,00 cm");
    EXPECT_EQ(control("Shape2")->width(), 118);
    EXPECT_EQ(bars(), std::pair(0, 0));
    EXPECT_EQ(text("lblt2"), "20,00 s");

    click("Button3");  // reset
    EXPECT_EQ(text("lblHT"), "0 °C");
    EXPECT_EQ(text("lblt2"), "0 s");
    EXPECT_EQ(control<HeatBar>("Teplo1")->barWidth(), 1);
}

TEST_F(MainWindow, TenfoldSpeedAndAShortRodFinishTogether)
{
    control("TrackBar1")->setFocus();
    QTest::keyClick(control("TrackBar1"), Qt::Key_End);
    EXPECT_EQ(form->clock().SimStep, 10.0f);
    control<QSlider>("trcS2")->setFocus();
    for (int i = 0; i < 363; ++i)
        QTest::keyClick(control("trcS2"), Qt::Key_Left);
    EXPECT_EQ(text("Label8"), "63,70 cm");
    click("Button1");
    ticks(128);
    EXPECT_EQ(text("lblt2"), "12,74 s");
    EXPECT_EQ(control<HeatBar>("Teplo2")->barWidth(), 377);
    EXPECT_FALSE(tick());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The running animation is painted in frames on eleven ticks out of twenty
// (55 a second at 10 ms a tick), each showing what the ticks since the last
// one wrote; a pause shows the last tick at once.  Each rod's row is one
// view, painted once a frame.
TEST_F(MainWindow, TwentyTicksPaintElevenFrames)
{
    click("Button1");
    QCoreApplication::processEvents();
    PaintCounter upper(form->findChild<QWidget *>("upperRodView")), lower(form->findChild<QWidget *>("lowerRodView"));
    const struct {
        const char *name;
        int ticks;
        int frames;
    } spans[] = {{"the first twenty", 20, 11}, {"the next twenty", 20, 11}, {"two hundred", 200, 110}};
    for (const auto &span : spans) {
        upper.count = lower.count = 0;
        const QString before = text("lblt1");
        for (int i = 0; i < span.ticks; ++i) {
            ASSERT_TRUE(tick());
            QCoreApplication::processEvents();
        }
        // The time readouts change on every tick.
        EXPECT_NE(text("lblt1"), before);
        EXPECT_EQ(upper.count, span.frames) << span.name;
        EXPECT_EQ(lower.count, span.frames) << span.name;
    }
    upper.count = 0;
    ASSERT_TRUE(tick());
    click("Button2");
    QCoreApplication::processEvents();
    EXPECT_EQ(upper.count, 1) << "a pause shows the last tick";
    EXPECT_TRUE(samePixels(asRgb(form->screen()->grabWindow(form->winId()).toImage()), asRgb(form->grab().toImage())))
        << "the screen is not what the window now draws";
}

TEST_F(MainWindow, TheTimerTicksOnItsOwnEveryTenMilliseconds)
{
    EXPECT_EQ(form->Timer1().timerType(), Qt::PreciseTimer);
    form->Timer1().setInterval(10);
    click("Button1");
    QTRY_VERIFY_WITH_TIMEOUT(form->clock().SimTime >= 5.0f, 2000);
}

// The timer's own ticks follow the clock: what fell due while the window
// was busy is run at once, and a pause is never made up.  The bounds are
// loose: a loaded machine may deliver the timer late, never early.
TEST_F(MainWindow, TicksMissedWhileTheWindowWasBusyAreRunAtOnce)
{
    form->Timer1().setInterval(10);
    click("Button1");
    QTRY_VERIFY_WITH_TIMEOUT(form->clock().SimTime >= 5.0f, 2000);
    const float before = form->clock().SimTime;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QTest::qWait(30);
    EXPECT_GE(form->clock().SimTime - before, 50.0f);
}

TEST_F(MainWindow, APauseIsNotMadeUpWhenTheRunContinues)
{
    form->Timer1().setInterval(10);
    click("Button1");
    QTRY_VERIFY_WITH_TIMEOUT(form->clock().SimTime >= 5.0f, 2000);
    click("Button2");
    const float paused = form->clock().SimTime;
    QTest::qWait(1000);
    EXPECT_EQ(form->clock().SimTime, paused);
    click("Button2");
    QTRY_VERIFY_WITH_TIMEOUT(form->clock().SimTime > paused, 2000);
    EXPECT_LT(form->clock().SimTime - paused, 50.0f) << "the second of the pause was run";
}

TEST_F(MainWindow, ReadsTheDecimalSeparatorAgainWhenTheLocaleChanges)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
    EXPECT_EQ(form->decimalSeparatorText(), ".");
    EXPECT_EQ(text("Label8"), "100,00 cm");  // what is on screen stays
    QTest::keyClick(control("trcS2"), Qt::Key_Left);
    EXPECT_EQ(text("Label8"), "99.90 cm");
}

TEST_F(MainWindow, CommentaryButtonsPlayAndStopAndNothingElseTouchesTheSound)
{
    click("Image21");
    click("Image21");
    click("Button1");
    ticks(10);
    click("Button2");
    click("Button3");
    click("Image22");
    click("Image22");
    EXPECT_EQ(commentary.calls, (std::vector<std::string>{"play", "play", "stop", "stop"}));
    // Each press of the play button tells the sound ahead of its click.
    EXPECT_EQ(commentary.wakes, 2);
}

} // namespace
