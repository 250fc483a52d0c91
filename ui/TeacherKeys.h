// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's keys: Start, Pause, the lower rod's length, the speed, the
// commentary, a single tick of a paused run and the measurement sheet, from
// the keyboard or a presenter's clicker, whatever control has the focus.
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

class KeyHelp;
class QAbstractButton;
class QKeyEvent;
class QSlider;
class TForm1;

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
    CloseHelp,       // and nothing else: Escape never ends the program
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
    // Watches the keys of every window of the program for `form`.
    explicit TeacherKeys(TForm1 &form);
    ~TeacherKeys() override;

    // The key help, while it is shown; null otherwise.
    KeyHelp *help() const;

    // Does what the key does; false if the key is none of the teacher's.
    bool press(const QKeyEvent &event);

signals:
    // The measurement sheet's keys.
    void sheetToggleRequested();
    void sheetCopyRequested();
    void sheetClearRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void run(KeyAction action);
    bool running() const;
    bool paused() const;
    void moveLength(int positions);
    void setSpeed(int position);
    void toggleHelp();

    TForm1 &m_form;
    QAbstractButton *m_start;
    QAbstractButton *m_pause;
    QAbstractButton *m_reset;
    QAbstractButton *m_playCommentary;
    QAbstractButton *m_stopCommentary;
    QSlider *m_length;
    QSlider *m_speed;
    QPointer<KeyHelp> m_help;
    bool m_fromDisabled = false;  // the key press under way was given to a disabled control
};
