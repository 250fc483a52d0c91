// The program's entry: the backdrop first, so that it is the application's
// main window, then the main window inside it, then the event loop.  The
// program ends with status 0, whichever way it ends once it has a window;
// with no display to open one on, it says so in one line and ends with 1.
#include <QCursor>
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

#include <fcntl.h>
#include <unistd.h>

#include "Application.h"
#include "CommandLine.h"
#include "ProjectorScale.h"
#include "audio/SoundCommentary.h"
#include "ui/Main.h"
#include "ui/Pozadi.h"

namespace {

// The desktop session ending asks the main window to close, which ends the
// program at once with status 0.  Only async-signal-safe calls in here.
void onEndOfSession(int)
{
    _exit(0);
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

// On a screen at least twice the window's size (a projector) everything is
// drawn at twice the size, from the double-resolution pictures.  Qt fixes a
// screen's scale before its first window and takes it only from its
// environment.  On X11 the factor is chosen before the application starts
// (ProjectorScale.cpp); elsewhere (Wayland), once the application has found
// its screen, and before any window is shown, the program starts itself
// again with that screen's factor set.  A factor the user set wins.
bool restartScaledForProjector(char *const *arguments)
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") || qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
        return false;
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || screen->geometry().width() < 2 * 816 || screen->geometry().height() < 2 * 450)
        return false;
    const QString name = screen->name();
    if (name.isEmpty() || name.contains(QLatin1Char(';')) || name.contains(QLatin1Char('=')))
        qputenv("QT_SCALE_FACTOR", "2");
    else
        qputenv("QT_SCREEN_SCALE_FACTORS", (name + QStringLiteral("=2")).toUtf8());
    execv("/proc/self/exe", arguments);
    // Not restarted: go on at the single size.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    return false;
}

// For the end-to-end tests only: RODHEAT_TEST_FAULT=start-up throws at the
// end of start-up, =handler from the first event handled after it, so that
// both ways an error is shown can be tried on the real program.
void injectTestFault()
{
    const QByteArray fault = qgetenv("RODHEAT_TEST_FAULT");
    if (fault == "start-up")
        throw std::runtime_error("Zkušební chyba při spuštění");
    if (fault == "handler")
        QTimer::singleShot(0, qApp, [] { throw std::runtime_error("Zkušební chyba v obsluze události"); });
}

} // namespace

int main(int argc, char *argv[])
{
    // --help, --version and a mistyped option are answered before anything
    // needs a display.
    if (const int status = answerCommandLine(argc, argv); status != keepRunning)
        return status;
    // The running animation repaints a few small areas 55 times a second.
    // Sent over X shared memory, each frame also costs a completion event and
    // the wakeups that carry it, which under Xvfb cost the X server and the
    // program more than sending those few pixels down the connection.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // QApplication takes its own options out of the arguments.
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);

    chooseProjectorScaleOnX11();
    holdMessages();
    Application app(argc, argv);
    releaseMessages();
    restartScaledForProjector(arguments.data());
    std::signal(SIGTERM, onEndOfSession);
    std::signal(SIGHUP, onEndOfSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [] { endProgram(); });

    try {
        SoundCommentary commentary;
        TForm2 Form2;
        TForm1 Form1(&commentary, &Form2);
        Form2.setFrontWindow(&Form1);
        Form2.showBackdrop();
        injectTestFault();
        Application::exec();
    } catch (const std::exception &error) {
        Application::showException(error);
    }
    return 0;
}
