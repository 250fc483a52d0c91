// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's keys and what each one presses on the window.
//
// Each key is an application-wide shortcut: Qt's shortcut map matches it
// before the focused control sees the key, so a clicker's Page Down starts
// a run from a focused slider, and M hides the sheet from its focused table.
// The keys that no teacher's key uses (arrows, Tab, Space, Return) stay the
// focused control's.  A modal question blocks the shortcuts of the windows
// under it, so only its own buttons answer while it is open.
#include "TeacherKeys.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QSlider>

#include "KeyHelp.h"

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
    {KeyAction::Step,
     {{{Qt::Key_T, false, "T"}}},
     "Pozastavený ohřev o jeden tik dál: o 0,005 s zpomaleně, 0,01 s normálně, 0,1 s desetkrát rychleji"},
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
    {KeyAction::Close, {{{Qt::Key_Escape, false, "Esc"}}}, "Zavře nápovědu nebo Měření přes okno; program neukončí"},
};

// Actions worth repeating while the key is held: the length and the ticks.
// A held Start or Pause would flicker between states.
bool repeats(KeyAction action)
{
    return action == KeyAction::Longer || action == KeyAction::Shorter || action == KeyAction::MuchLonger
           || action == KeyAction::MuchShorter || action == KeyAction::Step;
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

TeacherKeys::TeacherKeys(QWidget &owner, TForm1 &window)
    : QObject(&owner)
    , m_window(window)
    , m_controls(window.controls())
{
    for (const TeacherKey &entry : kKeys) {
        // Shift is not looked at: "+" needs it on an English keyboard and not
        // on a Czech one, and a letter is the same key in capitals.  Qt
        // matches the keypad's keys without their keypad flag by itself.
        QList<QKeySequence> sequences;
        for (const KeyStroke &stroke : entry.strokes) {
            if (!stroke.label)
                continue;
            const Qt::KeyboardModifiers held = stroke.control ? Qt::ControlModifier : Qt::NoModifier;
            const auto key = static_cast<Qt::Key>(stroke.key);
            sequences << QKeySequence(QKeyCombination(held, key))
                      << QKeySequence(QKeyCombination(held | Qt::ShiftModifier, key));
        }
        auto *shortcut = new QShortcut(&owner);
        shortcut->setKeys(sequences);
        shortcut->setContext(Qt::ApplicationShortcut);
        shortcut->setAutoRepeat(repeats(entry.action));
        connect(shortcut, &QShortcut::activated, this, [this, action = entry.action] { run(action); });
        // Where the keyboard reports a key both with and without Shift, both
        // of its sequences match, and Qt calls that ambiguous: the action is
        // the same either way.
        connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, action = entry.action] { run(action); });
    }
}

KeyHelp *TeacherKeys::help() const
{
    return m_help && m_help->isVisible() ? m_help.data() : nullptr;
}

// Buttons are clicked as a pupil clicks them: click() does nothing on a
// disabled button.
void TeacherKeys::run(KeyAction action)
{
    switch (action) {
    case KeyAction::Start:
        m_controls.start->click();
        break;
    case KeyAction::Next:
        // Start while a run goes on would begin it again: next only goes on.
        if (m_window.paused())
            m_controls.pauseContinue->click();
        else if (!m_window.running())
            m_controls.start->click();
        break;
    case KeyAction::PauseContinue:
        m_controls.pauseContinue->click();
        break;
    case KeyAction::Previous:
        if (m_window.running())
            m_controls.pauseContinue->click();
        break;
    case KeyAction::Reset:
        m_controls.reset->click();
        break;
    case KeyAction::Step:
        m_window.stepPaused();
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
        m_controls.playCommentary->click();
        break;
    case KeyAction::StopCommentary:
        m_controls.stopCommentary->click();
        break;
    case KeyAction::ToggleSheet:
        // The sheet is what the teacher wants to see now: the help goes first.
        if (help())
            m_help->hide();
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
    case KeyAction::Close:
        if (help())
            m_help->hide();
        else
            emit closeRequested();
        break;
    }
}

// The slider moves as under the pupil's hand, within its range, and its
// change runs everything a new length brings; during a run it is disabled.
void TeacherKeys::moveLength(int positions)
{
    if (m_controls.length->isEnabled())
        m_controls.length->setValue(m_controls.length->value() + positions);
}

void TeacherKeys::setSpeed(int position)
{
    if (m_controls.speed->isEnabled())
        m_controls.speed->setValue(position);
}

void TeacherKeys::toggleHelp()
{
    if (!m_help)
        m_help = new KeyHelp(m_window.window());
    m_help->setVisible(!m_help->isVisible());
}
