// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's keys on the real window: each key against what pressing its
// control does, the keys a focused control keeps, the key help, and the
// manual pages listing the same keys as the help.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTextEdit>

#include <functional>

#include "support/Form.h"
#include "lesson/KeyHelp.h"
#include "lesson/TeacherKeys.h"

namespace {

enum class Phase { Idle, Running, Paused, Ended };

// What the window shows of the run: Pause enabled while a run is under way,
// the timer on while it goes on.
const char *phaseName(Phase phase)
{
    switch (phase) {
    case Phase::Idle:
        return "idle";
    case Phase::Running:
        return "running";
    case Phase::Paused:
        return "paused";
    case Phase::Ended:
        return "ended";
    }
    return "?";
}

constexpr int kLength = 500;  // 50 cm: room both ways for ten centimetres

struct KeyCase {
    const char *name;
    Phase before;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *text;  // what the key types on a Czech keyboard
    Phase after;
    float simTime;     // SimTime after the key
    int length;        // the lower rod's slider after the key
    float simStep;
    const char *commentary;  // what the commentary was asked, or ""
    const char *signal;      // the sheet's request emitted, or ""
};

class TeacherKeysTest : public FormTest {
protected:
    void SetUp() override
    {
        createForm();
        keys = new TeacherKeys(*form, *form);
        control<QSlider>("trcS2")->setValue(kLength);
    }

    TeacherKeys *keys = nullptr;  // the window's child

    // A key press and release at the focused control, as the keyboard sends it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        QWidget *focused = form->focusWidget() ? form->focusWidget() : form.get();
        QTest::sendKeyEvent(QTest::Click, focused, key, text, modifiers);
    }

    void bringTo(Phase phase)
    {
        switch (phase) {
        case Phase::Idle:
            break;
        case Phase::Running:
            click("Button1");
            ticks(3);
            break;
        case Phase::Paused:
            bringTo(Phase::Running);
            click("Button2");
            break;
        case Phase::Ended:
            click("Button1");
            ticks(1000);  // 50 cm arrive at 10 s
            break;
        }
    }

    Phase phase() const
    {
        if (form->Timer1().isActive())
            return Phase::Running;
        if (control("Button2")->isEnabled())
            return Phase::Paused;
        return form->clock().SimTime > 0 ? Phase::Ended : Phase::Idle;
    }
};

class EachKey : public TeacherKeysTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(EachKey, DoesWhatItsControlDoes)
{
    const KeyCase &c = GetParam();
    bringTo(c.before);
    ASSERT_EQ(phaseName(phase()), phaseName(c.before));
    TeacherKeys &keys = *this->keys;
    QSignalSpy toggle(&keys, &TeacherKeys::sheetToggleRequested);
    QSignalSpy copy(&keys, &TeacherKeys::sheetCopyRequested);
    QSignalSpy clear(&keys, &TeacherKeys::sheetClearRequested);

    press(c.key, c.modifiers, QString::fromUtf8(c.text));

    EXPECT_EQ(phaseName(phase()), phaseName(c.after));
    EXPECT_EQ(form->clock().SimTime, c.simTime);
    EXPECT_EQ(control<QSlider>("trcS2")->value(), c.length);
    EXPECT_EQ(form->clock().SimStep, c.simStep);
    const std::vector<std::string> asked
        = *c.commentary ? std::vector<std::string>{c.commentary} : std::vector<std::string>{};
    EXPECT_EQ(commentary.calls, asked);
    const std::string signal = c.signal;
    EXPECT_EQ(toggle.count(), signal == "toggle" ? 1 : 0);
    EXPECT_EQ(copy.count(), signal == "copy" ? 1 : 0);
    EXPECT_EQ(clear.count(), signal == "clear" ? 1 : 0);
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;
// On a Czech keyboard the digit row types ě without Shift: Qt reports the
// capital letter's code, as it does for every letter beyond Latin-1.
constexpr Qt::Key kEcaron = Qt::Key(0x011A);

const KeyCase kKeyCases[] = {
    // name, before, key, modifiers, text, after, SimTime, length, SimStep, commentary, sheet
    {"s_starts", Phase::Idle, Qt::Key_S, kNone, "s", Phase::Running, 0, kLength, 1, "", ""},
    {"s_starts_again_as_the_button_does", Phase::Running, Qt::Key_S, kNone, "s", Phase::Running, 0, kLength, 1, "", ""},
    {"capital_s_starts", Phase::Idle, Qt::Key_S, kShift, "S", Phase::Running, 0, kLength, 1, "", ""},
    {"p_pauses", Phase::Running, Qt::Key_P, kNone, "p", Phase::Paused, 3, kLength, 1, "", ""},
    {"p_continues", Phase::Paused, Qt::Key_P, kNone, "p", Phase::Running, 3, kLength, 1, "", ""},
    {"p_without_a_run_does_nothing", Phase::Idle, Qt::Key_P, kNone, "p", Phase::Idle, 0, kLength, 1, "", ""},
    {"page_down_starts", Phase::Idle, Qt::Key_PageDown, kNone, "", Phase::Running, 0, kLength, 1, "", ""},
    {"page_down_continues", Phase::Paused, Qt::Key_PageDown, kNone, "", Phase::Running, 3, kLength, 1, "", ""},
    {"page_down_leaves_a_run_going", Phase::Running, Qt::Key_PageDown, kNone, "", Phase::Running, 3, kLength, 1, "",
     ""},
    {"page_down_starts_after_the_end", Phase::Ended, Qt::Key_PageDown, kNone, "", Phase::Running, 0, kLength, 1, "",
     ""},
    {"f5_starts", Phase::Idle, Qt::Key_F5, kNone, "", Phase::Running, 0, kLength, 1, "", ""},
    {"shift_f5_continues", Phase::Paused, Qt::Key_F5, kShift, "", Phase::Running, 3, kLength, 1, "", ""},
    {"page_up_pauses", Phase::Running, Qt::Key_PageUp, kNone, "", Phase::Paused, 3, kLength, 1, "", ""},
    {"page_up_stays_paused", Phase::Paused, Qt::Key_PageUp, kNone, "", Phase::Paused, 3, kLength, 1, "", ""},
    {"page_up_without_a_run_does_nothing", Phase::Idle, Qt::Key_PageUp, kNone, "", Phase::Idle, 0, kLength, 1, "", ""},
    {"r_resets", Phase::Paused, Qt::Key_R, kNone, "r", Phase::Idle, 0, kLength, 1, "", ""},
    {"t_steps_a_paused_run_one_tick", Phase::Paused, Qt::Key_T, kNone, "t", Phase::Paused, 4, kLength, 1, "", ""},
    {"t_leaves_a_running_run_to_the_timer", Phase::Running, Qt::Key_T, kNone, "t", Phase::Running, 3, kLength, 1, "",
     ""},
    {"t_without_a_run_does_nothing", Phase::Idle, Qt::Key_T, kNone, "t", Phase::Idle, 0, kLength, 1, "", ""},
    {"t_after_the_end_does_nothing", Phase::Ended, Qt::Key_T, kNone, "t", Phase::Ended, 1000, kLength, 1, "", ""},
    {"plus_lengthens_by_a_centimetre", Phase::Idle, Qt::Key_Plus, kNone, "+", Phase::Idle, 0, kLength + 10, 1, "", ""},
    {"shifted_plus_of_an_english_keyboard", Phase::Idle, Qt::Key_Plus, kShift, "+", Phase::Idle, 0, kLength + 10, 1,
     "", ""},
    {"keypad_plus", Phase::Idle, Qt::Key_Plus, kKeypad, "+", Phase::Idle, 0, kLength + 10, 1, "", ""},
    {"minus_shortens_by_a_centimetre", Phase::Idle, Qt::Key_Minus, kNone, "-", Phase::Idle, 0, kLength - 10, 1, "",
     ""},
    {"ctrl_plus_lengthens_by_ten", Phase::Idle, Qt::Key_Plus, kCtrl, "+", Phase::Idle, 0, kLength + 100, 1, "", ""},
    {"ctrl_minus_shortens_by_ten", Phase::Idle, Qt::Key_Minus, kCtrl, "-", Phase::Idle, 0, kLength - 100, 1, "", ""},
    {"plus_during_a_run_does_nothing", Phase::Running, Qt::Key_Plus, kNone, "+", Phase::Running, 3, kLength, 1, "",
     ""},
    {"plus_after_the_end_lengthens", Phase::Ended, Qt::Key_Plus, kNone, "+", Phase::Ended, 1000, kLength + 10, 1, "",
     ""},
    {"z_halves_the_speed", Phase::Idle, Qt::Key_Z, kNone, "z", Phase::Idle, 0, kLength, 0.5f, "", ""},
    {"d_tenfold_speed_during_a_run", Phase::Running, Qt::Key_D, kNone, "d", Phase::Running, 3, kLength, 10, "", ""},
    {"k_plays_the_commentary", Phase::Idle, Qt::Key_K, kNone, "k", Phase::Idle, 0, kLength, 1, "play", ""},
    {"u_stops_the_commentary", Phase::Running, Qt::Key_U, kNone, "u", Phase::Running, 3, kLength, 1, "stop", ""},
    {"m_shows_the_sheet", Phase::Idle, Qt::Key_M, kNone, "m", Phase::Idle, 0, kLength, 1, "", "toggle"},
    {"clicker_b_shows_the_sheet", Phase::Running, Qt::Key_B, kNone, "b", Phase::Running, 3, kLength, 1, "", "toggle"},
    {"clicker_full_stop_shows_the_sheet", Phase::Idle, Qt::Key_Period, kNone, ".", Phase::Idle, 0, kLength, 1, "",
     "toggle"},
    {"ctrl_c_copies_the_sheet", Phase::Idle, Qt::Key_C, kCtrl, "\x03", Phase::Idle, 0, kLength, 1, "", "copy"},
    {"delete_clears_the_sheet", Phase::Ended, Qt::Key_Delete, kNone, "\x7f", Phase::Ended, 1000, kLength, 1, "",
     "clear"},
    // Keys that are none of the teacher's do nothing.
    {"c_alone_copies_nothing", Phase::Idle, Qt::Key_C, kNone, "c", Phase::Idle, 0, kLength, 1, "", ""},
    {"alt_s_belongs_to_the_desktop", Phase::Idle, Qt::Key_S, Qt::AltModifier, "s", Phase::Idle, 0, kLength, 1, "", ""},
    {"czech_e_caron_does_nothing", Phase::Idle, kEcaron, kNone, "ě", Phase::Idle, 0, kLength, 1, "", ""},
    {"czech_shifted_digit_one_does_nothing", Phase::Idle, Qt::Key_1, kShift, "1", Phase::Idle, 0, kLength, 1, "", ""},
    // A clicker's Escape: the program goes on (ending it would end this test).
    {"escape_does_not_end_a_run", Phase::Running, Qt::Key_Escape, kNone, "\x1b", Phase::Running, 3, kLength, 1, "",
     ""},
    {"escape_while_idle", Phase::Idle, Qt::Key_Escape, kNone, "\x1b", Phase::Idle, 0, kLength, 1, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, EachKey, testing::ValuesIn(kKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A key held down repeats: the length and the ticks go on, Start and Pause
// do not flicker between their states.
TEST_F(TeacherKeysTest, HeldKeysRepeatOnlyWhereRepeatingMakesSense)
{
    auto held = [&](Qt::Key key, const char *text) {
        QKeyEvent repeated(QEvent::KeyPress, key, Qt::NoModifier, QString::fromUtf8(text), true);
        QApplication::sendEvent(form->focusWidget(), &repeated);
    };
    bringTo(Phase::Paused);
    press(Qt::Key_T);
    held(Qt::Key_T, "t");
    held(Qt::Key_T, "t");
    EXPECT_EQ(form->clock().SimTime, 6.0f);
    held(Qt::Key_P, "p");
    EXPECT_EQ(phaseName(phase()), phaseName(Phase::Paused));
    held(Qt::Key_PageDown, "");
    EXPECT_EQ(phaseName(phase()), phaseName(Phase::Paused));
    press(Qt::Key_R);
    held(Qt::Key_Plus, "+");
    held(Qt::Key_Plus, "+");
    EXPECT_EQ(control<QSlider>("trcS2")->value(), kLength + 20);
}

TEST_F(TeacherKeysTest, SpeedKeysMoveTheSpeedSlider)
{
    const struct {
        Qt::Key key;
        int position;
        float simStep;
    } steps[] = {{Qt::Key_Z, 0, 0.5f}, {Qt::Key_N, 1, 1.0f}, {Qt::Key_D, 2, 10.0f}, {Qt::Key_N, 1, 1.0f}};
    for (const auto &step : steps) {
        press(step.key);
        EXPECT_EQ(control<QSlider>("TrackBar1")->value(), step.position);
        EXPECT_EQ(form->clock().SimStep, step.simStep);
    }
}

TEST_F(TeacherKeysTest, LengthKeysStopAtTheSlidersEnds)
{
    for (int i = 0; i < 7; ++i)
        press(Qt::Key_Plus, kCtrl);
    EXPECT_EQ(text("Label8"), "100,00 cm");
    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Minus, kCtrl);
    EXPECT_EQ(text("Label8"), "20,00 cm");
    EXPECT_EQ(control("Shape2")->width(), 118);
}

TEST_F(TeacherKeysTest, SteppingShowsEachTickOnTheReadouts)
{
    control<QSlider>("trcS2")->setValue(200);  // 20 cm: both rods alike
    bringTo(Phase::Paused);
    for (int i = 0; i < 396; ++i)
        press(Qt::Key_T);
    EXPECT_EQ(form->clock().SimTime, 399.0f);
    EXPECT_EQ(text("lblt1"), "3,99 s");
    EXPECT_EQ(phaseName(phase()), phaseName(Phase::Paused));
    // The tick that brings the far ends to 100 °C ends the run, as the timer's would.
    press(Qt::Key_T);
    EXPECT_EQ(phaseName(phase()), phaseName(Phase::Ended));
    EXPECT_EQ(text("lblt2"), "4,00 s");
}

// A focused control keeps the keys no teacher's key uses; the teacher's keys
// are the teacher's whatever has the focus: a clicker's Page Down starts a
// run from a focused slider instead of paging it.
TEST_F(TeacherKeysTest, AFocusedControlKeepsOnlyTheKeysNoTeachersKeyUses)
{
    auto *slider = control<QSlider>("trcS2");
    slider->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(slider->value(), kLength + 1);
    press(Qt::Key_Plus);
    EXPECT_EQ(slider->value(), kLength + 11);
    press(Qt::Key_PageDown);
    EXPECT_EQ(phaseName(phase()), phaseName(Phase::Running));
    EXPECT_EQ(slider->value(), kLength + 11) << "Page Down paged the slider";

    // Space on a focused button presses that button: Reset, not Start.
    bringTo(Phase::Paused);
    control("Button3")->setFocus();
    press(Qt::Key_Space, kNone, " ");
    EXPECT_EQ(phaseName(phase()), phaseName(Phase::Idle));
    // Page Down passes the button by and starts.
    press(Qt::Key_PageDown);
    EXPECT_EQ(phaseName(phase()), phaseName(Phase::Running));
}

TEST_F(TeacherKeysTest, F1ShowsTheHelpAndF1EscapeAClickOrLeavingCloseIt)
{
    TeacherKeys &keys = *this->keys;
    ASSERT_EQ(keys.help(), nullptr);
    const struct {
        const char *name;
        std::function<void(KeyHelp &)> close;
    } closings[] = {
        {"F1", [&](KeyHelp &) { press(Qt::Key_F1); }},
        {"Escape", [&](KeyHelp &) { press(Qt::Key_Escape); }},
        {"click", [&](KeyHelp &help) { QTest::mouseClick(&help, Qt::LeftButton); }},
        {"click on the text",
         [&](KeyHelp &help) { QTest::mouseClick(help.findChild<QTextEdit *>()->viewport(), Qt::LeftButton); }},
        {"leaving the program",
         [&](KeyHelp &) {
             QEvent left(QEvent::WindowDeactivate);
             QApplication::sendEvent(form.get(), &left);
         }},
    };
    for (const auto &closing : closings) {
        QWidget *before = form->focusWidget();
        press(Qt::Key_F1);
        KeyHelp *help = keys.help();
        ASSERT_NE(help, nullptr) << closing.name;
        EXPECT_EQ(help->geometry(), form->rect()) << closing.name;
        // A screen reader gets the text as the focus lands on it.
        auto *text = help->findChild<QTextEdit *>();
        EXPECT_EQ(form->focusWidget(), text) << closing.name;
        EXPECT_FALSE(text->accessibleName().isEmpty());
        closing.close(*help);
        EXPECT_EQ(keys.help(), nullptr) << closing.name;
        EXPECT_EQ(form->focusWidget(), before) << closing.name;
    }
}

TEST_F(TeacherKeysTest, TheHelpListsEveryKeyWhiteOnBlack)
{
    press(Qt::Key_F1);
    KeyHelp *help = keys->help();
    ASSERT_NE(help, nullptr);
    // A line a key, as a screen reader reads it: the keys, a tab, what they do.
    const QStringList shown = help->text().split('\n');
    for (const TeacherKey &entry : teacherKeys())
        EXPECT_TRUE(shown.contains(entry.labels().join(", ") + '\t' + QString::fromUtf8(entry.text))) << entry.text;
    const QImage picture = help->grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, picture.height() - 2), QColor(Qt::black));
    // Keys still work while it is shown.
    press(Qt::Key_S);
    EXPECT_EQ(phaseName(phase()), phaseName(Phase::Running));
}

// The tags of the .TP paragraphs of a manual page's subsection, each as the
// key names it lists: `.BR "Page Down" ", " F5` is {"Page Down", "F5"}.
std::vector<QStringList> manualKeys(const QString &path, const QString &subsection)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    std::vector<QStringList> tags;
    const qsizetype start = lines.indexOf(".SS " + subsection);
    EXPECT_GE(start, 0) << path.toStdString() << " has no subsection " << subsection.toStdString();
    if (start < 0)
        return tags;
    for (qsizetype i = start + 1; i + 1 < lines.size(); ++i) {
        if (lines[i].startsWith(".SH") || lines[i].startsWith(".SS"))
            break;
        if (lines[i] != ".TP")
            continue;
        QString tag = lines[i + 1];
        tag.replace(QRegularExpression("^\\.BR? "), "").replace("\\-", "-").replace("\\ ", " ");
        QStringList keys;
        // Words and quoted phrases; the roman ", " between them is not a key.
        static const QRegularExpression word(R"re("([^"]*)"|(\S+))re");
        for (const auto &match : word.globalMatch(tag)) {
            const QString key = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
            if (key != ", ")
                keys << key;
        }
        tags.push_back(keys);
    }
    return tags;
}

TEST(TeacherKeysManual, ListsTheKeysOfTheHelp)
{
    std::vector<QStringList> help;
    for (const TeacherKey &entry : teacherKeys())
        help.push_back(entry.labels());
    const QString pages = QStringLiteral(RODHEAT_SOURCE_DIR "/man/");
    EXPECT_EQ(manualKeys(pages + "en/rodheat.1", "Teacher's keys"), help);
    EXPECT_EQ(manualKeys(pages + "cs/rodheat.1", "Klávesy pro učitele"), help);
}

} // namespace
