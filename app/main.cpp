// The program's entry: the backdrop first, so that it is the application's
// main window, then the main window, then the event loop.  The program ends
// with status 0, whichever way it ends.
#include <csignal>
#include <exception>

#include <unistd.h>

#include "Application.h"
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

} // namespace

int main(int argc, char *argv[])
{
    // The running animation repaints a few small areas sixty times a second.
    // Sent over X shared memory, each frame also costs a completion event and
    // the wakeups that carry it, which under Xvfb cost the X server and the
    // program more than sending those few pixels down the connection.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    Application app(argc, argv);
    std::signal(SIGTERM, onEndOfSession);
    std::signal(SIGHUP, onEndOfSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [] { endProgram(); });

    try {
        SoundCommentary commentary;
        TForm2 Form2;
        TForm1 Form1(&commentary, &Form2);
        Form2.setFrontWindow(&Form1);
        Form2.showBackdrop();
        Application::exec();
    } catch (const std::exception &error) {
        Application::showException(error);
    }
    return 0;
}
