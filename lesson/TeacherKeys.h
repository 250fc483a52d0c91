// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's keys: Start, Pause, the lower rod's length, the speed, the
// commentary, a single tick of a paused run and the measurement sheet, from
// the keyboard or a presenter's clicker, whatever control has the focus and
// whatever is shown over the window; only a question that waits for an
// answer (the sheet's "clear?") takes the keys while it is open.
// Each key does what pressing its control on the window does, no more: a key
// whose control is disabled does nothing.  The table below is the one list
// of keys: the key help (F1) is made from it, and a test holds the manual
// pages to it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <span>

#include "ui/Main.h"

class KeyHelp;

// What a teacher's key does.
enum class KeyAction {
    Start,           // Start
    Next,            // Continue a paused run, or Start one when none goes on
    PauseContinue,   // Pause / Continue
    Previous,        // Pause a running run
    Reset,           // Reset
    Step,            // one tick of a paused run
    Longer,          // lower rod 1 cm longer
    Shorter,         // 1 cm shorter
    MuchLonger,      // 10 cm longer
    MuchShorter,     // 10 cm shorter
    HalfSpeed,
    NormalSpeed,
    TenfoldSpeed,
    PlayCommentary,
    StopCommentary,
    ToggleSheet,
    CopySheet,
    ClearSheet,
    Help,
    Close,           // the help or the sheet over the window; never the program
};

// A key as the keyboard reports it (Qt::Key, so the same on a Czech or an
// English layout wherever the key's symbol is), with or without Ctrl, and
// its name on the key cap.  Shift is not looked at: "+" needs it on an
// English keyboard and not on a Czech one.
struct KeyStroke {
    int key = 0;
    bool control = false;
    const char *label = nullptr;  // null: no stroke
};

// One line of the key help: up to three keys for one action.
struct TeacherKey {
    KeyAction action;
    std::array<KeyStroke, 3> strokes;
    const char *text;  // what it does, in Czech

    QStringList labels() const;
};

// The keys, in the order the help lists them.
std::span<const TeacherKey> teacherKeys();

class TeacherKeys : public QObject {
    Q_OBJECT

public:
    // The keys of every window of the program for `window`, held by `owner`
    // (the backdrop, or the window itself), which must stay shown.
    TeacherKeys(QWidget &owner, TForm1 &window);

    // The key help, while it is shown; null otherwise.
    KeyHelp *help() const;

signals:
    // The measurement sheet's keys.
    void sheetToggleRequested();
    void sheetCopyRequested();
    void sheetClearRequested();
    // Escape with no help shown: a surface over the window may close.
    void closeRequested();

private:
    void run(KeyAction action);
    void moveLength(int positions);
    void setSpeed(int position);
    void toggleHelp();

    TForm1 &m_window;
    const TForm1::Controls m_controls;
    QPointer<KeyHelp> m_help;
};
