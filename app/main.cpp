// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the backdrop first, so that it is the application's
// main window, then the main window inside it, then the event loop.  The
// program ends with status 0, whichever way it ends once it has a window;
// with no display to open one on, it says so in one line and ends with 1.
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <X11/ICE/ICElib.h>
#include <fcntl.h>
#include <unistd.h>

#include "Application.h"
#include "CommandLine.h"
#include "ProjectorScale.h"
#include "audio/SoundCommentary.h"
#include "ui/Accessible.h"
#include "ui/Main.h"
#include "ui/Pozadi.h"
#include "lesson/SheetFile.h"
#include "lesson/SheetPanel.h"
#include "lesson/TeacherKeys.h"

namespace {

// The desktop session ending asks the main window to close, which ends the
// program at once with status 0.  Only async-signal-safe calls in here.
void onEndOfSession(int)
{
    _exit(0);
}

// The session manager (XSMP, through Qt's X11 plug-in) asks before a log-out
// whether the program may go; it has nothing to save, and Qt answers "save
// done" for it.  The log-out may still be cancelled by another program, so
// the program stays until the session really ends: the manager then tells it
// to die, Qt closes its windows, and closing ends the program with status 0.
//
// Losing the session manager (it crashed or was restarted) is no reason to
// stop a lesson, but the connection library's default for a broken
// connection is to exit.  The program then goes on without a manager: the
// connection's socket is swapped for one that never has anything to read,
// so that nothing waits on the dead one again.
void onSessionManagerLost(IceConn connection)
{
    static int quiet[2] = {-1, -1};
    if (quiet[0] < 0 && pipe2(quiet, O_CLOEXEC) != 0)
        return;
    dup3(quiet[0], IceConnectionNumber(connection), O_CLOEXEC);
}

// Until the application has a display, Qt's messages are held back: if it
// finds none, Qt would print several lines of advice and abort, and one line
// naming the display says it better.
std::vector<std::pair<QtMsgType, std::string>> heldMessages;
QtMessageHandler qtHandler = nullptr;

std::string missingDisplay()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string named = platform ? platform : "";
    if (named.rfind("wayland", 0) == 0)
        return "cannot connect to the Wayland display \"" + std::string(wayland ? wayland : "wayland-0") + "\"";
    if (x11 && *x11)
        return "cannot connect to the X display \"" + std::string(x11) + "\"";
    if (wayland && *wayland)
        return "cannot connect to the Wayland display \"" + std::string(wayland) + "\" and DISPLAY is not set";
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

// Standard error while the application looks for its display: the display
// libraries' own complaints go nowhere.
int standardError = -1;

void holdMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtFatalMsg) {
        if (standardError >= 0)
            dup2(standardError, STDERR_FILENO);
        std::fprintf(stderr, "rodheat: %s\n", missingDisplay().c_str());
        std::fflush(stderr);
        _exit(1);
    }
    heldMessages.emplace_back(type, text.toStdString());
}

void holdMessages()
{
    qtHandler = qInstallMessageHandler(holdMessage);
    standardError = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (standardError >= 0 && nowhere >= 0)
        dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0)
        close(nowhere);
}

void releaseMessages()
{
    if (standardError >= 0) {
        dup2(standardError, STDERR_FILENO);
        close(standardError);
        standardError = -1;
    }
    qInstallMessageHandler(qtHandler);
    for (const auto &[type, text] : heldMessages)
        qt_message_output(type, QMessageLogContext(), QString::fromStdString(text));
    heldMessages.clear();
}

#ifdef RODHEAT_TEST_FAULTS
// Only in the end-to-end tests' build of the program: RODHEAT_TEST_FAULT=
// start-up throws at the end of start-up, =handler from the first event
// handled after it, so that both ways an error is shown can be tried on the
// real program.
void injectTestFault()
{
    const QByteArray fault = qgetenv("RODHEAT_TEST_FAULT");
    if (fault == "start-up")
        throw std::runtime_error("Zkušební chyba při spuštění");
    if (fault == "handler")
        QTimer::singleShot(0, qApp, [] { throw std::runtime_error("Zkušební chyba v obsluze události"); });
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    // --help, --version and a mistyped option are answered before anything
    // needs a display.
    if (const int status = answerCommandLine(argc, argv); status != keepRunning)
        return status;
    // QApplication takes its own options out of the arguments.
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);

    // On a projector everything is drawn at twice the size, from the
    // double-resolution pictures (ProjectorScale.h).
    chooseProjectorScaleOnX11();
    followScreenReaders();
    IceSetIOErrorHandler(onSessionManagerLost);
    holdMessages();
    Application app(argc, argv);
    releaseMessages();
    // Elsewhere (Wayland) the screens are known only now: every one gets its
    // scale before the first window, wherever the compositor puts it.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        restartScaledForProjectors(arguments.data());
    std::signal(SIGTERM, onEndOfSession);
    std::signal(SIGHUP, onEndOfSession);

    try {
        SoundCommentary commentary;
        TForm2 Form2;
        TForm1 Form1(&commentary, &Form2);
        Form2.setFrontWindow(&Form1);
        // The measurement sheet, on the backdrop beside the window or over it.
        SheetPanel sheet(&Form2, &Form1);
        // The teacher's keys, held by the backdrop, work over every surface.
        TeacherKeys keys(Form2, Form1);
        connectSheet(Form1, keys, sheet);
        // The rows of the last lesson back, and every change kept on disk.
        SheetFile sheetFile;
        SheetNotice sheetNotice(&Form2, &Form1, &sheet);
        connectSheetFile(sheet, sheetFile, sheetNotice);
        Form2.showBackdrop();
#ifdef RODHEAT_TEST_FAULTS
        injectTestFault();
#endif
        Application::exec();
    } catch (const std::exception &error) {
        Application::showException(error);
    }
    return 0;
}
