// The monitor under the pointer, read from RandR.  Qt names its screens
// after the RandR monitors, so the factor can name the one it is for.
#include "ProjectorScale.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

void chooseProjectorScaleOnX11()
{
    if (std::getenv("QT_SCALE_FACTOR") || std::getenv("QT_SCREEN_SCALE_FACTORS"))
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
    Window root = DefaultRootWindow(display), child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    int count = 0, event = 0, error = 0;
    if (XQueryPointer(display, root, &root, &child, &x, &y, &windowX, &windowY, &mask)
        && XRRQueryExtension(display, &event, &error)) {
        XRRMonitorInfo *monitors = XRRGetMonitors(display, root, True, &count);
        for (int i = 0; monitors && i < count; ++i) {
            const XRRMonitorInfo &m = monitors[i];
            if (x < m.x || y < m.y || x >= m.x + m.width || y >= m.y + m.height)
                continue;
            char *atom = XGetAtomName(display, m.name);
            if (atom && m.width >= 2 * 816 && m.height >= 2 * 450)
                setenv("QT_SCREEN_SCALE_FACTORS", (std::string(atom) + "=2").c_str(), 1);
            if (atom)
                XFree(atom);
            break;
        }
        if (monitors)
            XRRFreeMonitors(monitors);
    }
    XCloseDisplay(display);
}
