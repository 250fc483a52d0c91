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
#include "heat/Sheet.h"
#include "heat/TickSchedule.h"
#include "ui_Main.h"

class Commentary;
class QAbstractButton;
class QSlider;
class RodView;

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

    // The controls a teacher's key presses, as a pupil would.
    struct Controls {
        QAbstractButton *start;
        QAbstractButton *pauseContinue;
        QAbstractButton *reset;
        QAbstractButton *playCommentary;
        QAbstractButton *stopCommentary;
        QSlider *length;
        QSlider *speed;
    };
    Controls controls() const;

    // A run goes on (the timer ticks), or one stands paused.
    bool running() const { return m_timer.isActive(); }
    bool paused() const;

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

signals:
    // After every batch of ticks: the clock in seconds and both far ends in °C.
    void ticksRun(double seconds, double upperFarEnd, double lowerFarEnd);
    // A run reached its end by itself: the row it adds to the measurement sheet.
    void runFinished(const heat::Measurement &row);
    // Reset put the clock and the readouts back to 0, mid-run or after one.
    void runReset();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class WindowView;

    void readDecimalSeparator();
    void runDueTicks();
    void runTicks(int count);
    void runEnded();
    void holdRepaints(bool on);

    // The running animation is painted in frames on 11 ticks of every 20.
    static constexpr int kFramesPerCycle = 11;
    static constexpr int kTicksPerCycle = 20;

    Commentary *m_commentary;
    QTimer m_timer;
    heat::TickSchedule m_schedule;
    RodView *m_upperRod = nullptr;
    RodView *m_lowerRod = nullptr;
    int m_tick = 0;  // ticks since the run started or went on, modulo the cycle
    std::unique_ptr<heat::View> m_view;
    heat::RunControl m_control;
    QString m_decimalSeparator;
    bool m_doubleBuffered = false;
    bool m_shown = false;
};

// Ends the program at once with status 0, as the close glyph and any request
// to close the main window do: no question, nothing to save.
[[noreturn]] void endProgram();
