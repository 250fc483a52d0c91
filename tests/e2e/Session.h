// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A private desktop for one end-to-end case: an Xvfb of its own with its
// root painted a colour (so that a missing backdrop cannot pass for black),
// a D-Bus session, and the window manager or Wayland compositor of the
// desktop being tried.  A nested Wayland compositor draws its screen into a
// window of that Xvfb, so its pixels are read and its input driven through
// X just the same.  Everything the session starts it stops again.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Program.h"

namespace e2e {

enum class Desktop {
    BareX,     // no window manager
    Openbox,
    Xfwm4,
    MutterX11,
    KwinX11,
    MutterWayland,  // nested in the X server, the program native on Wayland
    Sway,           // likewise
    Weston,         // likewise, with its desktop shell
};

const char *nameOf(Desktop desktop);
bool isWayland(Desktop desktop);

class Session {
public:
    struct Size {
        int width, height;
    };
    // With `projector`, sway gets a second output of that size to the right
    // of the first, as a laptop with a projector in "extend" mode.
    explicit Session(Desktop desktop, Size screen = {1280, 800}, std::optional<Size> projector = std::nullopt);
    ~Session();

    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Why the session could not be set up (a missing program, a server
    // that did not start); empty when it runs.
    const std::string &failure() const { return m_failure; }
    Desktop desktop() const { return m_desktop; }

    Screen &screen() { return *m_screen; }
    // Where on the X server the program's screen is: the whole root, or the
    // nested compositor's window.
    Rect area() const { return m_area; }
    // Where on the X server the projector's output is; empty without one.
    Rect projectorArea() const { return m_projectorArea; }
    // Gives the projector's output the keyboard focus and the pointer, as
    // the teacher working there has them.
    bool focusProjector();

    // The environment the program is started with on this desktop.
    Environment programEnvironment() const;

    // Runs a command with the session's environment; its exit status.
    int run(const std::string &command) const;
    // What a command with the session's environment prints.
    std::string output(const std::string &command) const;

    // Changes the screen's size while everything runs, as a projector
    // plugged in or a display setting does (RandR).
    bool resizeScreen(Size size);
    // Splits the screen into two monitors side by side, the left one
    // `leftWidth` wide.
    bool splitIntoTwoMonitors(int leftWidth);

    // Asks the desktop to close the program's window, as its close key
    // does (with no window manager, straight to the window).
    bool requestClose(pid_t program);

private:
    bool startX(Size size);
    bool startDesktop();
    bool placeOutputs();
    std::string environmentPrefix() const;

    Desktop m_desktop;
    std::string m_failure;
    std::string m_directory;  // runtime folder, logs, configuration
    std::string m_display;
    std::string m_busAddress;
    std::string m_waylandDisplay;
    std::unique_ptr<Process> m_x;
    std::unique_ptr<Process> m_bus;
    std::unique_ptr<Process> m_desktopProcess;
    std::unique_ptr<Process> m_colourWindow;
    std::unique_ptr<Screen> m_screen;
    Rect m_area{};
    std::optional<Size> m_projector;
    Rect m_projectorArea{};
};

} // namespace e2e
