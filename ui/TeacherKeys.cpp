// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's keys and what each one presses on the window.
//
// How a key reaches us: Qt gives a key press to the focused control first
// and, when that control ignores it, to its parent, and so on up to the
// window.  We act on a key only when it arrives at a window, that is when no
// control on the way used it: arrows and Page Up/Down on a focused slider
// stay the slider's, Space and Enter on a focused button stay the button's,
// and everything else comes to us from any control of any of the program's
// windows.  Shortcuts (QShortcut, QAction) would be matched before the
// focused control sees the key, and sliders and buttons do not claim their
// keys against shortcuts, so a clicker's Page Down would be taken from a
// focused slider.
#include "TeacherKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QSlider>

#include <utility>

#include "KeyHelp.h"
#include "Main.h"

namespace {

// The lower rod's slider counts tenths of a centimetre.
constexpr int kPositionsPerCentimetre = 10;

// The speed slider's positions.
constexpr int kHalfSpeed = 0;
constexpr int kNormalSpeed = 1;
constexpr int kTenfoldSpeed = 2;

// Letters chosen for their Czech words, so that a Czech teacher finds them:
// Start, Pauza, Reset, Tik, Zpomaleně, Normálně, Desetkrát, Komentář, Umlčet,
// Měření.  Digits are avoided: on a Czech keyboard the digit row types
// +ěščřžýáíé without Shift.  Page Down, Page Up, F5, B and the full stop are
// what presenters' clickers send for next, previous, start, and black screen.
constexpr TeacherKey kKeys[] = {
    {KeyAction::Start, {{{Qt::Key_S, false, "S"}}}, "Start: spustí ohřev od začátku"},
    {KeyAction::Next,
     {{{Qt::Key_PageDown, false, "Page Down"}, {Qt::Key_F5, false, "F5"}}},
     "Start, u pozastaveného ohřevu Pokračovat (klikr: další)"},
    {KeyAction::PauseContinue, {{{Qt::Key_P, false, "P"}}}, "Pauza / Pokračovat"},
    {KeyAction::Previous, {{{Qt::Key_PageUp, false, "Page Up"}}}, "Pauza (klikr: předchozí)"},
    {KeyAction::Reset, {{{Qt::Key_R, false, "R"}}}, "Reset"},
    {KeyAction::Step, {{{Qt::Key_T, false, "T"}}}, "Pozastavený ohřev o jeden tik dál"},
    {KeyAction::Longer, {{{Qt::Key_Plus, false, "+"}}}, "Dolní tyč o 1 cm delší"},
    {KeyAction::Shorter, {{{Qt::Key_Minus, false, "-"}}}, "Dolní tyč o 1 cm kratší"},
    {KeyAction::MuchLonger, {{{Qt::Key_Plus, true, "Ctrl++"}}}, "Dolní tyč o 10 cm delší"},
    {KeyAction::MuchShorter, {{{Qt::Key_Minus, true, "Ctrl+-"}}}, "Dolní tyč o 10 cm kratší"},
    {KeyAction::HalfSpeed, {{{Qt::Key_Z, false, "Z"}}}, "Poloviční rychlost (zpomaleně)"},
    {KeyAction::NormalSpeed, {{{Qt::Key_N, false, "N"}}}, "Normální rychlost"},
    {KeyAction::TenfoldSpeed, {{{Qt::Key_D, false, "D"}}}, "Desetinásobná rychlost"},
    {KeyAction::PlayCommentary, {{{Qt::Key_K, false, "K"}}}, "Přehraje mluvený komentář"},
    {KeyAction::StopCommentary, {{{Qt::Key_U, false, "U"}}}, "Umlčí komentář"},
    {KeyAction::ToggleSheet,
     {{{Qt::Key_M, false, "M"}, {Qt::Key_B, false, "B"}, {Qt::Key_Period, false, "."}}},
     "Ukáže nebo skryje Měření"},
    {KeyAction::CopySheet, {{{Qt::Key_C, true, "Ctrl+C"}}}, "Zkopíruje Měření do schránky"},
    {KeyAction::ClearSheet, {{{Qt::Key_Delete, false, "Delete"}}}, "Smaže Měření (po potvrzení)"},
    {KeyAction::Help, {{{Qt::Key_F1, false, "F1"}}}, "Ukáže nebo skryje tuto nápovědu"},
    {KeyAction::CloseHelp, {{{Qt::Key_Escape, false, "Esc"}}}, "Zavře nápovědu; program neukončí"},
};

// Actions worth repeating while the key is held: the length and the ticks.
// A held Start or Pause would flicker between states.
bool repeats(KeyAction action)
{
    return action == KeyAction::Longer || action == KeyAction::Shorter || action == KeyAction::MuchLonger
           || action == KeyAction::MuchShorter || action == KeyAction::Step;
}

const TeacherKey *find(const QKeyEvent &event)
{
    // Alt and the logo key belong to the desktop's own shortcuts.
    const Qt::KeyboardModifiers held = event.modifiers();
    if (held & (Qt::AltModifier | Qt::MetaModifier))
        return nullptr;
    const bool control = held & Qt::ControlModifier;
    for (const TeacherKey &entry : kKeys)
        for (const KeyStroke &stroke : entry.strokes)
            if (stroke.label && stroke.key == event.key() && stroke.control == control)
                return &entry;
    return nullptr;
}

} // namespace

QStringList TeacherKey::labels() const
{
    QStringList names;
    for (const KeyStroke &stroke : strokes)
        if (stroke.label)
            names << QString::fromUtf8(stroke.label);
    return names;
}

std::span<const TeacherKey> teacherKeys()
{
    return kKeys;
}

TeacherKeys::TeacherKeys(TForm1 &form)
    : QObject(&form)
    , m_form(form)
    , m_start(form.findChild<QAbstractButton *>(QStringLiteral("Button1")))
    , m_pause(form.findChild<QAbstractButton *>(QStringLiteral("Button2")))
    , m_reset(form.findChild<QAbstractButton *>(QStringLiteral("Button3")))
    , m_playCommentary(form.findChild<QAbstractButton *>(QStringLiteral("Image21")))
    , m_stopCommentary(form.findChild<QAbstractButton *>(QStringLiteral("Image22")))
    , m_length(form.findChild<QSlider *>(QStringLiteral("trcS2")))
    , m_speed(form.findChild<QSlider *>(QStringLiteral("TrackBar1")))
{
    Q_ASSERT(m_start && m_pause && m_reset && m_playCommentary && m_stopCommentary && m_length && m_speed);
    qApp->installEventFilter(this);
}

TeacherKeys::~TeacherKeys()
{
    qApp->removeEventFilter(this);
}

KeyHelp *TeacherKeys::help() const
{
    return m_help && m_help->isVisible() ? m_help.data() : nullptr;
}

bool TeacherKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease)
        m_fromDisabled = false;
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *widget = static_cast<QWidget *>(watched);
    // A key given to a disabled control does nothing, as that control does;
    // Qt would still hand it on to the window.  Only a program gives one
    // (the keyboard's keys go to the focused control, and a control loses
    // the focus as it is disabled), but tests and assistive tools do.
    if (!widget->isWindow()) {
        if (!widget->isEnabled())
            m_fromDisabled = true;
        return false;
    }
    const bool fromDisabled = std::exchange(m_fromDisabled, false);
    // Only what reached a window unused, and never from under a dialog that
    // waits for an answer (the sheet's "clear?" question).
    if (fromDisabled || QApplication::activeModalWidget())
        return false;
    return press(static_cast<const QKeyEvent &>(*event));
}

bool TeacherKeys::press(const QKeyEvent &event)
{
    const TeacherKey *entry = find(event);
    if (!entry)
        return false;
    if (!event.isAutoRepeat() || repeats(entry->action))
        run(entry->action);
    return true;
}

bool TeacherKeys::running() const
{
    return m_form.Timer1().isActive();
}

// A run stands paused when Pause is enabled while the timer is not.
bool TeacherKeys::paused() const
{
    return m_pause->isEnabled() && !running();
}

// Buttons are clicked as a pupil clicks them: click() does nothing on a
// disabled button.
void TeacherKeys::run(KeyAction action)
{
    switch (action) {
    case KeyAction::Start:
        m_start->click();
        break;
    case KeyAction::Next:
        // Start while a run goes on would begin it again: next only goes on.
        if (paused())
            m_pause->click();
        else if (!running())
            m_start->click();
        break;
    case KeyAction::PauseContinue:
        m_pause->click();
        break;
    case KeyAction::Previous:
        if (running())
            m_pause->click();
        break;
    case KeyAction::Reset:
        m_reset->click();
        break;
    case KeyAction::Step:
        m_form.stepPaused();
        break;
    case KeyAction::Longer:
        moveLength(kPositionsPerCentimetre);
        break;
    case KeyAction::Shorter:
        moveLength(-kPositionsPerCentimetre);
        break;
    case KeyAction::MuchLonger:
        moveLength(10 * kPositionsPerCentimetre);
        break;
    case KeyAction::MuchShorter:
        moveLength(-10 * kPositionsPerCentimetre);
        break;
    case KeyAction::HalfSpeed:
        setSpeed(kHalfSpeed);
        break;
    case KeyAction::NormalSpeed:
        setSpeed(kNormalSpeed);
        break;
    case KeyAction::TenfoldSpeed:
        setSpeed(kTenfoldSpeed);
        break;
    case KeyAction::PlayCommentary:
        m_playCommentary->click();
        break;
    case KeyAction::StopCommentary:
        m_stopCommentary->click();
        break;
    case KeyAction::ToggleSheet:
        emit sheetToggleRequested();
        break;
    case KeyAction::CopySheet:
        emit sheetCopyRequested();
        break;
    case KeyAction::ClearSheet:
        emit sheetClearRequested();
        break;
    case KeyAction::Help:
        toggleHelp();
        break;
    case KeyAction::CloseHelp:
        if (m_help)
            m_help->hide();
        break;
    }
}

// The slider moves as under the pupil's hand, within its range, and its
// change runs everything a new length brings; during a run it is disabled.
void TeacherKeys::moveLength(int positions)
{
    if (m_length->isEnabled())
        m_length->setValue(m_length->value() + positions);
}

void TeacherKeys::setSpeed(int position)
{
    if (m_speed->isEnabled())
        m_speed->setValue(position);
}

void TeacherKeys::toggleHelp()
{
    if (!m_help)
        m_help = new KeyHelp(m_form.window());
    m_help->setVisible(!m_help->isVisible());
}
