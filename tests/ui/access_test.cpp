// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window without a mouse: the keyboard reaches the buttons and pictures
// and works them, and a screen reader finds every control by a unique Czech
// name, reads what the texts show, hears the end of a run, and cannot move
// a disabled slider.
#include <QAccessible>
#include <QSet>
#include <QSlider>

#include <cmath>
#include <limits>

#include <utility>

#include "support/Form.h"
#include "ui/Accessible.h"

namespace {

class Keyboard : public FormTest {
protected:
    void SetUp() override
    {
        createForm();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
};

struct KeyCase {
    const char *name;
    const char *picture;
    Qt::Key key;
    const char *call;
};

class KeyOnPicture : public Keyboard, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyOnPicture, DoesWhatAClickDoes)
{
    const KeyCase &c = GetParam();
    QWidget *picture = control(c.picture);
    picture->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(picture->hasFocus());
    QTest::keyClick(picture, c.key);
    EXPECT_EQ(commentary.calls, std::vector<std::string>{c.call});
}

const KeyCase kKeys[] = {
    {"space_plays", "Image21", Qt::Key_Space, "play"},
    {"enter_plays", "Image21", Qt::Key_Return, "play"},
    {"space_stops", "Image22", Qt::Key_Space, "stop"},
    {"keypad_enter_stops", "Image22", Qt::Key_Enter, "stop"},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnPicture, testing::ValuesIn(kKeys),
                         [](const auto &info) { return std::string(info.param.name); });

class FocusMark : public Keyboard, public testing::WithParamInterface<const char *> {};

// The mark is a ring around the picture, outside its pixels, on all four
// sides: on the 10x10 close glyph a mark inside would hide in the glyph.
TEST_P(FocusMark, RingsTheFocusedPictureOutsideItsPixels)
{
    QWidget *picture = control(GetParam());
    const int margin = 4;
    const QRect area = picture->geometry().adjusted(-margin, -margin, margin, margin);
    QWidget *parent = picture->parentWidget();
    const QImage before = parent->grab(area).toImage();
    picture->setFocus(Qt::TabFocusReason);
    const QImage focused = parent->grab(area).toImage();
    ASSERT_EQ(before.size(), focused.size());

    int changedInside = 0;
    int changedTop = 0, changedBottom = 0, changedLeft = 0, changedRight = 0;
    const QRect inside(margin, margin, picture->width(), picture->height());
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == focused.pixel(x, y))
                continue;
            if (inside.contains(x, y))
                ++changedInside;
            else if (y < inside.top())
                ++changedTop;
            else if (y > inside.bottom())
                ++changedBottom;
            else if (x < inside.left())
                ++changedLeft;
            else
                ++changedRight;
        }
    }
    EXPECT_EQ(changedInside, 0) << "the mark covers the picture";
    // At least a line of the picture's width or height on every side.
    EXPECT_GE(changedTop, picture->width());
    EXPECT_GE(changedBottom, picture->width());
    EXPECT_GE(changedLeft, picture->height());
    EXPECT_GE(changedRight, picture->height());

    control("Button1")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(parent->grab(area).toImage(), before) << "the mark stays after the focus left";
}

INSTANTIATE_TEST_SUITE_P(Pictures, FocusMark, testing::Values("Image2", "Image21", "Image22"));

// Keys that must not click: other keys, and Space, Return and Enter with a
// modifier (Alt+Space on the close glyph used to end the program).
const std::pair<Qt::Key, Qt::KeyboardModifiers> kNoClicks[] = {
    {Qt::Key_A, Qt::NoModifier},        {Qt::Key_Escape, Qt::NoModifier},   {Qt::Key_Left, Qt::NoModifier},
    {Qt::Key_Space, Qt::AltModifier},   {Qt::Key_Space, Qt::ControlModifier}, {Qt::Key_Return, Qt::AltModifier},
    {Qt::Key_Return, Qt::ShiftModifier}, {Qt::Key_Enter, Qt::KeypadModifier | Qt::AltModifier},
};

TEST_F(Keyboard, OtherKeysOnAPictureDoNothing)
{
    control("Image21")->setFocus(Qt::TabFocusReason);
    for (const auto &[key, modifiers] : kNoClicks)
        QTest::keyClick(control("Image21"), key, modifiers);
    EXPECT_TRUE(commentary.calls.empty());
}

struct ButtonKeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class KeyOnButton : public Keyboard, public testing::WithParamInterface<ButtonKeyCase> {};

// Start, then Pause, each from the keyboard: the run starts and then waits.
TEST_P(KeyOnButton, ClicksTheFocusedButton)
{
    const ButtonKeyCase &c = GetParam();
    control("Button1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control("Button1"), c.key, c.modifiers);
    ASSERT_TRUE(form->Timer1().isActive()) << "Start was not clicked";
    control("Button2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control("Button2"), c.key, c.modifiers);
    EXPECT_FALSE(form->Timer1().isActive());
    EXPECT_EQ(control<QAbstractButton>("Button2")->text(), "Pokračovat");
}

const ButtonKeyCase kButtonKeys[] = {
    {"space", Qt::Key_Space, Qt::NoModifier},
    {"return", Qt::Key_Return, Qt::NoModifier},
    {"keypad_enter", Qt::Key_Enter, Qt::KeypadModifier},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnButton, testing::ValuesIn(kButtonKeys),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Keyboard, OtherKeysOnAButtonDoNothing)
{
    control("Button1")->setFocus(Qt::TabFocusReason);
    for (const auto &[key, modifiers] : kNoClicks)
        if (key != Qt::Key_Space)  // Qt's own Space handling is Qt's
            QTest::keyClick(control("Button1"), key, modifiers);
    EXPECT_FALSE(form->Timer1().isActive());
}

class ScreenReader : public FormTest {
protected:
    void SetUp() override { createForm(); }

    static QAccessibleInterface *describe(QWidget *widget)
    {
        return QAccessible::queryAccessibleInterface(widget);
    }
};

TEST_F(ScreenReader, EveryControlHasAUniqueName)
{
    QList<QWidget *> widgets{form.get()};
    for (QWidget *child : form->findChildren<QWidget *>())
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            widgets << child;
    ASSERT_GE(widgets.size(), 32);

    QSet<QString> names;
    for (QWidget *widget : widgets) {
        QAccessibleInterface *accessible = describe(widget);
        ASSERT_NE(accessible, nullptr) << widget->objectName().toStdString();
        const QString name = accessible->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << widget->objectName().toStdString();
        EXPECT_FALSE(names.contains(name)) << "name used twice: " << name.toStdString();
        names.insert(name);
    }
}

// The end of a run as it is spoken; the window shows "4,00 s" and "20,00 s".
const QString kSpokenEndOfRun =
    QStringLiteral("Ohřev skončil: horní tyč 4 celé 00 sekundy, dolní tyč 20 celých 00 sekundy");

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// What Qt was asked to announce, caught in front of the program's handler.
QStringList announcements;
QAccessible::UpdateHandler handlerBeforeCapture = nullptr;

void captureAnnouncements(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Announcement)
        announcements << static_cast<QAccessibleAnnouncementEvent *>(event)->message();
    handlerBeforeCapture(event);
}
#endif

QString shownText(QAccessibleInterface *accessible)
{
    QAccessibleTextInterface *text = accessible->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text interface>");
}

TEST_F(ScreenReader, ReadoutsAndBarsTellWhichRodTheyBelongTo)
{
    QAccessibleInterface *upper = describe(control("lblHT"));
    EXPECT_EQ(upper->role(), QAccessible::StaticText);
    EXPECT_EQ(upper->text(QAccessible::Name), "Teplota vzdáleného konce horní tyče");
    EXPECT_EQ(shownText(upper), "0 °C");
    EXPECT_EQ(describe(control("lblt2"))->text(QAccessible::Name), "Čas ohřevu dolní tyče");

    click("Button1");
    ticks(400);
    EXPECT_EQ(shownText(upper), "100 °C");
    EXPECT_EQ(upper->text(QAccessible::Value), "100 °C");
    // The bars follow their readouts as screen readers are told of them.
    QTest::qWait(kTextReportInterval + 100);
    EXPECT_EQ(describe(control("Teplo1"))->text(QAccessible::Description), "Horní tyč, vzdálený konec má 100 °C");
    EXPECT_EQ(describe(control("Teplo2"))->text(QAccessible::Description), "Dolní tyč, vzdálený konec má 20 °C");
}

TEST_F(ScreenReader, EveryTextOffersWhatItShows)
{
    click("Button1");
    while (tick()) {
    }
    const std::pair<const char *, const char *> texts[] = {
        {"lblHT", "100 °C"}, {"lblt1", "4,00 s"},    {"lblDT", "100 °C"},
        {"lblt2", "20,00 s"}, {"Label8", "100,00 cm"}, {"lblNazev2", "100,00"},
    };
    for (const auto &[name, shown] : texts) {
        QAccessibleInterface *accessible = describe(control(name));
        EXPECT_EQ(shownText(accessible), shown) << name;
        EXPECT_EQ(accessible->textInterface()->characterCount(), QString::fromUtf8(shown).size()) << name;
        // The given name stays; the text is not put in its place.
        EXPECT_NE(accessible->text(QAccessible::Name), shown) << name;
    }
}

// A screen reader reads a text by characters, words, sentences and lines
// from any offset, the end and beyond it included; every request returns
// the piece it names.
TEST_F(ScreenReader, TextsAnswerEveryRequestAtEveryOffset)
{
    QAccessibleTextInterface *readout = describe(control("lblHT"))->textInterface();
    ASSERT_NE(readout, nullptr);
    const QString shown = text("lblHT");  // "0 °C"
    const struct {
        const char *name;
        QAccessible::TextBoundaryType boundary;
        int offset;
        const char *at;
        const char *before;
        const char *after;
    } pieces[] = {
        {"character at the start", QAccessible::CharBoundary, 0, "0", "", " "},
        {"character in the middle", QAccessible::CharBoundary, 2, "°", " ", "C"},
        {"character at the end", QAccessible::CharBoundary, 4, "", "C", ""},
        {"word at the start", QAccessible::WordBoundary, 0, "0", "", " "},
        {"word at the end", QAccessible::WordBoundary, 4, "", "C", ""},
        {"sentence at the end", QAccessible::SentenceBoundary, 4, "", "0 °C", ""},
        {"line in the middle", QAccessible::LineBoundary, 1, "0 °C", "", ""},
        {"whole text", QAccessible::NoBoundary, 0, "0 °C", "", ""},
    };
    for (const auto &piece : pieces) {
        int start = -1, end = -1;
        EXPECT_EQ(readout->textAtOffset(piece.offset, piece.boundary, &start, &end), piece.at) << piece.name;
        EXPECT_EQ(readout->textBeforeOffset(piece.offset, piece.boundary, &start, &end), piece.before) << piece.name;
        EXPECT_EQ(readout->textAfterOffset(piece.offset, piece.boundary, &start, &end), piece.after) << piece.name;
    }
    // Every offset, the negative ones AT-SPI uses for the end among them.
    const int size = int(shown.size());
    for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                                QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
        for (int offset = -2; offset <= size + 2; ++offset) {
            for (const auto request : {&QAccessibleTextInterface::textBeforeOffset,
                                       &QAccessibleTextInterface::textAtOffset,
                                       &QAccessibleTextInterface::textAfterOffset}) {
                int start = -1, end = -1;
                const QString piece = (readout->*request)(offset, boundary, &start, &end);
                ASSERT_TRUE(0 <= start && start <= end && end <= size) << boundary << " at " << offset;
                EXPECT_EQ(piece, shown.mid(start, end - start)) << boundary << " at " << offset;
            }
        }
    }
}

TEST_F(ScreenReader, TheEndOfARunIsAnnouncedOnceWithBothTimes)
{
    click("Button1");
    while (tick()) {
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Through Qt's own announcement, with the texts' last report.
    announcements.clear();
    handlerBeforeCapture = QAccessible::installUpdateHandler(captureAnnouncements);
    QTest::qWait(kAnnouncementDelay + 200);
    QAccessible::installUpdateHandler(handlerBeforeCapture);
    EXPECT_EQ(announcements, QStringList{kSpokenEndOfRun});
    EXPECT_EQ(text("lblt1"), "4,00 s");
#else
    // It goes out with the texts' last report, which waits its interval.
    QTest::qWait(kAnnouncementDelay + 200);
    const QList<QWidget *> notices = form->findChildren<QWidget *>(QStringLiteral("announcement"));
    ASSERT_EQ(notices.size(), 1);
    QAccessibleInterface *notice = describe(notices.front());
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->text(QAccessible::Name), kSpokenEndOfRun);
    EXPECT_EQ(text("lblt1"), "4,00 s");
    EXPECT_TRUE(notices.front()->isVisible());
    EXPECT_EQ(notices.front()->size(), QSize(0, 0)) << "the notice is for screen readers, not for the eye";

    // The announcement is withdrawn once the window shows something else.
    click("Button3");
    EXPECT_FALSE(notices.front()->isVisible());
#endif
}

TEST_F(ScreenReader, TheWindowIsAFrameNamedAfterTheProgram)
{
    QAccessibleInterface *window = describe(form.get());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Vedení tepla v tyči");
}

// A disabled control takes nothing from a screen reader: the length slider
// during a run keeps its value, and the run keeps its rod.
TEST_F(ScreenReader, ADisabledSliderTakesNoValue)
{
    auto *slider = control<QSlider>("trcS2");
    QAccessibleValueInterface *value = describe(slider)->valueInterface();
    ASSERT_NE(value, nullptr);
    value->setCurrentValue(80.0);
    EXPECT_EQ(slider->value(), 800) << "an enabled slider takes a value";
    EXPECT_EQ(text("Label8"), "80,00 cm");

    click("Button1");
    ASSERT_FALSE(slider->isEnabled());
    ticks(10);
    value->setCurrentValue(50.0);
    EXPECT_EQ(slider->value(), 800);
    EXPECT_EQ(value->currentValue().toDouble(), 80.0);
    EXPECT_EQ(text("Label8"), "80,00 cm");
    EXPECT_EQ(text("lblNazev2"), "80,00");
    while (tick()) {
    }
    EXPECT_EQ(text("lblt2"), "16,00 s") << "the run went on with its rod";

    // Nor does a disabled button or picture take an action.
    QAccessibleInterface *pause = describe(control("Button2"));
    ASSERT_FALSE(control("Button2")->isEnabled());
    pause->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(200);
    EXPECT_EQ(control<QAbstractButton>("Button2")->text(), "Pauza");
    control("Image21")->setEnabled(false);
    describe(control("Image21"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(200);
    EXPECT_TRUE(commentary.calls.empty());
}

TEST_F(ScreenReader, PressesTheCommentaryButtons)
{
    QAccessibleInterface *play = describe(control("Image21"));
    EXPECT_EQ(play->role(), QAccessible::Button);
    EXPECT_EQ(play->text(QAccessible::Name), "Komentář");
    // Qt's buttons show the press for a moment and click at its end.
    play->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return commentary.calls.size() == 1; }, 2000));
    describe(control("Image22"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return commentary.calls.size() == 2; }, 2000));
    EXPECT_EQ(commentary.calls, (std::vector<std::string>{"play", "stop"}));
    EXPECT_EQ(describe(control("Image1"))->role(), QAccessible::Graphic);
}

// The length slider is told in centimetres, as its label shows it, and one
// arrow press is still one position, a tenth of a centimetre.
TEST_F(ScreenReader, TheLengthIsToldInCentimetres)
{
    auto *slider = control<QSlider>("trcS2");
    QAccessibleValueInterface *value = describe(slider)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 100.0);
    EXPECT_EQ(value->minimumValue().toDouble(), 20.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 100.0);
    EXPECT_EQ(value->minimumStepSize().toDouble(), 0.1);
    slider->setFocus(Qt::TabFocusReason);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(slider->value(), 999);
    EXPECT_EQ(value->currentValue().toDouble(), 99.9);
    EXPECT_EQ(text("Label8"), "99,90 cm");
    EXPECT_EQ(describe(slider)->text(QAccessible::Name), "Délka dolní tyče v centimetrech");
}

// Any value a client sends: the slider goes to its nearest position, and a
// value that is no finite number leaves it where it is.
struct ValueCase {
    const char *name;
    const char *slider;
    QVariant value;
    int position;
};

class ValueFromOutside : public ScreenReader, public testing::WithParamInterface<ValueCase> {};

TEST_P(ValueFromOutside, MovesTheSliderToItsNearestPosition)
{
    const ValueCase &c = GetParam();
    auto *slider = control<QSlider>(c.slider);
    slider->setValue(slider->objectName() == "trcS2" ? 600 : 1);
    describe(slider)->valueInterface()->setCurrentValue(c.value);
    EXPECT_EQ(slider->value(), c.position);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

const ValueCase kValues[] = {
    {"length_in_centimetres", "trcS2", 54.36, 544},
    {"length_a_tenth", "trcS2", 99.9, 999},
    {"length_huge", "trcS2", 1e12, 1000},
    {"length_huge_negative", "trcS2", -1e12, 200},
    {"length_past_an_int", "trcS2", 4294967896.0, 1000},
    {"length_largest_double", "trcS2", std::numeric_limits<double>::max(), 1000},
    {"length_not_a_number", "trcS2", std::nan(""), 600},
    {"length_infinity", "trcS2", kInfinity, 600},
    {"length_minus_infinity", "trcS2", -kInfinity, 600},
    {"length_text", "trcS2", QStringLiteral("dlouhá"), 600},
    {"length_below_range", "trcS2", 5.0, 200},
    {"speed_huge", "TrackBar1", 1e12, 2},
    {"speed_infinity", "TrackBar1", kInfinity, 1},
    {"speed_negative", "TrackBar1", -3.0, 0},
    {"speed_rounds_down", "TrackBar1", 1.4, 1},
    {"speed_rounds_up", "TrackBar1", 1.6, 2},
    {"speed_past_an_int", "TrackBar1", 4294967296.0, 2},
};

INSTANTIATE_TEST_SUITE_P(Values, ValueFromOutside, testing::ValuesIn(kValues),
                         [](const auto &info) { return std::string(info.param.name); });

// A run that ends with the focus on Pauza, which goes out with it, leaves the
// focus on Start: the Return the pupil goes on pressing starts a new run
// instead of clearing the result.
TEST_F(Keyboard, TheEndOfARunLeavesTheFocusOnStart)
{
    QTest::keyClick(control("Button1"), Qt::Key_Return);
    control("Button2")->setFocus(Qt::TabFocusReason);
    while (tick()) {
    }
    ASSERT_FALSE(control("Button2")->isEnabled());
    EXPECT_TRUE(control("Button1")->hasFocus()) << "focus on " << QApplication::focusWidget()->objectName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form->Timer1().isActive()) << "the Return did not start a run";
}

// Decimal numbers with the unit after them, as the speech synthesiser is to
// read them in Czech; other text stays as it is.
struct SpokenCase {
    const char *name;
    const char *shown;
    const char *spoken;
};

class Spoken : public testing::TestWithParam<SpokenCase> {};

TEST_P(Spoken, NumbersAsTheyAreReadAloud)
{
    EXPECT_EQ(spokenNumbers(QString::fromUtf8(GetParam().shown)), QString::fromUtf8(GetParam().spoken));
}

const SpokenCase kSpoken[] = {
    {"zero", "0,50 s", "0 celá 50 sekundy"},
    {"one", "1,25 s", "1 celá 25 sekundy"},
    {"four", "4,00 s", "4 celé 00 sekundy"},
    {"five", "5,10 s", "5 celých 10 sekundy"},
    {"twenty", "20,00 s", "20 celých 00 sekundy"},
    {"centimetres", "99,90 cm", "99 celých 90 centimetru"},
    {"decimal_point", "12.74 s", "12 celých 74 sekundy"},
    {"no_unit", "100,00", "100 celých 00"},
    {"whole_number_stays", "100 °C", "100 °C"},
    {"two_in_a_sentence", "horní tyč 4,00 s, dolní tyč 20,00 s", "horní tyč 4 celé 00 sekundy, dolní tyč 20 celých 00 sekundy"},
    {"word_after_s_stays", "2,5 sekundy", "2 celé 5 sekundy"},
};

INSTANTIATE_TEST_SUITE_P(Texts, Spoken, testing::ValuesIn(kSpoken),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
