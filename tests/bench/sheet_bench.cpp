// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the measurement sheet costs: the backdrop with the main window at
// 1366 × 768, once without the sheet and once with it shown beside the
// window.  Idle: the event loop's wake-ups and the CPU time over a few
// seconds with nothing running (the sheet starts no timer, so both should
// be the same).  A run: CPU time and the live graph's repaints over a
// ten-fold run of the 100 cm rod (2 s), at the window's own timer.
// CPU times are noisy on a loaded machine; the wake-up and repaint counts are not.
//
//   sheet_bench [idle seconds]     (offscreen unless QT_QPA_PLATFORM says otherwise)
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QSlider>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ui/Look.h"
#include "ui/Main.h"
#include "ui/Pozadi.h"
#include "lesson/SheetPanel.h"
#include "lesson/TeacherKeys.h"

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Figures {
    int idleWakeUps = 0;
    double idleCpu = 0;
    double runCpu = 0;
    int graphPaints = 0;
};

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

Figures measure(bool withSheet, int idleSeconds)
{
    TForm2 backdrop;
    auto *window = new TForm1(nullptr, &backdrop);
    backdrop.setFrontWindow(window);
    SheetPanel *sheet = nullptr;
    PaintCounter counter;
    if (withSheet) {
        sheet = new SheetPanel(&backdrop, window);
        connectSheet(*window, *new TeacherKeys(backdrop, *window), *sheet);
        sheet->liveGraph()->installEventFilter(&counter);
    }
    backdrop.resize(1366, 768);
    backdrop.show();
    // Settle: the first paints and the queued activation.
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();

    Figures figures;
    int wakeUps = 0;
    auto *dispatcher = QAbstractEventDispatcher::instance();
    const auto connection
        = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
    const double idleStart = cpuSeconds();
    QEventLoop idle;
    QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    figures.idleCpu = cpuSeconds() - idleStart;
    figures.idleWakeUps = wakeUps;
    QObject::disconnect(connection);

    window->findChild<QSlider *>(QStringLiteral("TrackBar1"))->setValue(2);
    const double runStart = cpuSeconds();
    window->Button1Click();
    QEventLoop running;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window->Timer1().isActive())
            running.quit();
    });
    poll.start(50);
    running.exec();
    figures.runCpu = cpuSeconds() - runStart;
    figures.graphPaints = counter.paints;
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyDesignLook(app);
    const int idleSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const Figures without = measure(false, idleSeconds);
    const Figures with = measure(true, idleSeconds);
    std::printf("%-34s %14s %14s\n", "", "without sheet", "sheet shown");
    std::printf("%-34s %14d %14d\n", "idle: event loop wake-ups", without.idleWakeUps, with.idleWakeUps);
    std::printf("%-34s %14.3f %14.3f\n", "idle: CPU seconds", without.idleCpu, with.idleCpu);
    std::printf("%-34s %14.3f %14.3f\n", "ten-fold 100 cm run: CPU seconds", without.runCpu, with.runCpu);
    std::printf("%-34s %14s %14d\n", "run: live graph repaints", "-", with.graphPaints);
    std::printf("(idle over %d s; the run lasts 2 s at 100 ticks a second)\n", idleSeconds);
    return 0;
}
