// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TForm1, the main window: the title, both rods with their heat bars and
// readouts, the buttons and sliders that drive the animation, the commentary
// buttons and the close glyph.  Its controls come from the form description
// Main.ui; this class binds them to the run control and forwards.
#pragma once

#include <QString>

#include <memory>
#include <QTimer>
#include <QWidget>

#include "heat/RunControl.h"
#include "heat/TickSchedule.h"
#include "ui_Main.h"

class Commentary;
class FramePacer;
class TeacherKeys;

class TForm1 : public QWidget, private Ui::TForm1 {
    Q_OBJECT

public:
    // `commentary` may be null: the commentary buttons then do nothing.
    explicit TForm1(Commentary *commentary, QWidget *parent = nullptr);

    const heat::Clock &clock() const { return m_control.clock(); }
    bool doubleBuffered() const { return m_doubleBuffered; }
    QString decimalSeparatorText() const { return m_decimalSeparator; }

    // The 10 ms timer; tests deliver its ticks themselves through Timer1Timer().
    QTimer &Timer1() { return m_timer; }

    // Shows the window in front; centred on its screen the first time.
    void showInFront();

    // The teacher's keys, which work in every window of the program.
    TeacherKeys &teacherKeys() { return *m_keys; }

public slots:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void trcS2Change();
    void TrackBar1Change();
    void Timer1Timer();  // one tick
    void stepPaused();   // one tick of a paused run, nothing otherwise
    void Image2Click();
    void Image21Click();
    void Image22Click();
    void Image21MouseEnter();
    void Image21MouseLeave();
    void Image22MouseEnter();
    void Image22MouseLeave();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class WindowView;

    void readDecimalSeparator();
    void runDueTicks();
    void runTicks(int count);

    Commentary *m_commentary;
    QTimer m_timer;
    heat::TickSchedule m_schedule;
    FramePacer *m_pacer;
    TeacherKeys *m_keys = nullptr;
    std::unique_ptr<heat::View> m_view;
    heat::RunControl m_control;
    QString m_decimalSeparator;
    bool m_doubleBuffered = false;
    bool m_shown = false;
};

// Ends the program at once with status 0, as the close glyph and any request
// to close the main window do: no question, nothing to save.
[[noreturn]] void endProgram();
