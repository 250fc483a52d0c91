// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// WM_NAME written from UTF-8.  X11's headers come last: their macros
// (None, Bool, Status) would clash with Qt's names.
#include "WindowName.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <clocale>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

void nameX11Window(QWidget &window)
{
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return;
    Display *display = x11->display();
    QByteArray title = window.windowTitle().toUtf8();
    char *list[] = {title.data()};
    XTextProperty property{};
    // The conversion to compound text goes through a UTF-8 character type.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    int status = Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &property);
    std::setlocale(LC_CTYPE, previous.c_str());
    if (status != Success) {
        if (property.value)
            XFree(property.value);
        property = {};
        status = Xutf8TextListToTextProperty(display, list, 1, XUTF8StringStyle, &property);
    }
    if (status == Success && property.value) {
        XSetWMName(display, static_cast<Window>(window.winId()), &property);
        XFlush(display);
    }
    if (property.value)
        XFree(property.value);
}
