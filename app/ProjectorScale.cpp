// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Projectors' scale factors: from the RandR monitors before the application
// starts, or from Qt's screens with one start again.  A factor the user set
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) wins.
#include "ProjectorScale.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "ui/FormSize.h"

namespace {

bool userChoseScale()
{
    return std::getenv("QT_SCALE_FACTOR") || std::getenv("QT_SCREEN_SCALE_FACTORS");
}

} // namespace

std::string projectorFactorsFor(const std::vector<NamedScreen> &screens)
{
    std::string factors;
    for (const NamedScreen &screen : screens) {
        // A name the variable cannot carry stays at scale 1.
        if (screen.width < 2 * kFormWidth || screen.height < 2 * kFormHeight || screen.name.empty()
            || screen.name.find_first_of(";=") != std::string::npos)
            continue;
        factors += (factors.empty() ? "" : ";") + screen.name + "=2";
    }
    return factors;
}

void chooseProjectorScaleOnX11()
{
    if (userChoseScale())
        return;
    // Only where Qt will use X11: named so, or the only display there is.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    const bool x11 = platform ? std::strncmp(platform, "xcb", 3) == 0 : !(wayland && *wayland);
    const char *name = std::getenv("DISPLAY");
    if (!x11 || !name || !*name)
        return;
    Display *display = XOpenDisplay(name);
    if (!display)
        return;  // Qt says so itself
    int count = 0, event = 0, error = 0;
    if (XRRQueryExtension(display, &event, &error)) {
        std::vector<NamedScreen> screens;
        XRRMonitorInfo *monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
        for (int i = 0; monitors && i < count; ++i) {
            if (char *atom = XGetAtomName(display, monitors[i].name)) {
                screens.push_back({atom, monitors[i].width, monitors[i].height});
                XFree(atom);
            }
        }
        if (monitors)
            XRRFreeMonitors(monitors);
        const std::string factors = projectorFactorsFor(screens);
        if (!factors.empty())
            setenv("QT_SCREEN_SCALE_FACTORS", factors.c_str(), 1);
    }
    XCloseDisplay(display);
}

void restartScaledForProjectors(char *const *arguments)
{
    // Set already: by the user, or by this program before it started again.
    if (userChoseScale())
        return;
    std::vector<NamedScreen> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.push_back({screen->name().toStdString(), screen->geometry().width(), screen->geometry().height()});
    const std::string factors = projectorFactorsFor(screens);
    if (factors.empty())
        return;
    setenv("QT_SCREEN_SCALE_FACTORS", factors.c_str(), 1);
    execv("/proc/self/exe", arguments);
    // Not started again: go on at the single size.
    unsetenv("QT_SCREEN_SCALE_FACTORS");
}
