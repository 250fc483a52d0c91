// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a real X server, as a user meets it: started as a
// process, looked at through the screen's pixels and window list, and
// clicked with the pointer.  The tests and the whole-program benchmark
// share this.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

using Clock = std::chrono::steady_clock;

// A child process with its own environment additions (an empty value
// removes a variable), in a process group of its own.
class Process {
public:
    Process(const std::string &program, const std::map<std::string, std::string> &environment = {});
    Process(const std::vector<std::string> &arguments, const std::map<std::string, std::string> &environment,
            const std::string &output = "/dev/null");
    ~Process();  // kills the process and what it started, if it still runs

    // Asks the process and what it started to end, then kills what is left.
    void stop();

    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    pid_t pid() const { return m_pid; }
    bool running();
    // Waits up to `timeout` for the process to end; its exit status, or
    // nothing if it still runs (or ended by a signal: -signal).
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);

    // CPU time used so far (user + system), from /proc.
    std::chrono::milliseconds cpuTime() const;
    // Peak resident memory in kilobytes, from /proc.
    long peakResidentKb() const;

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb &) const = default;
};

struct Rect {
    int x, y, width, height;
    bool operator==(const Rect &) const = default;
};

// A piece of the screen, read at once.
struct Image {
    Rect area{};
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
    std::uint32_t value(int x, int y) const { return pixels[std::size_t((y - area.y) * area.width + (x - area.x))]; }
    Rgb at(int x, int y) const
    {
        const std::uint32_t v = value(x, y);
        return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    }
};

// An X server: the one named by DISPLAY, or another by its name (":140").
class Screen {
public:
    Screen();
    explicit Screen(const std::string &name);
    ~Screen();

    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    bool ok() const { return m_display != nullptr; }
    int width() const;
    int height() const;

    const std::string &name() const { return m_name; }

    Rgb pixel(int x, int y) const;
    Image image(Rect area) const;
    // The program's top-level windows wherever a window manager put them
    // (inside its frames too), mapped or not.
    std::vector<unsigned long> clientWindowsOf(pid_t pid) const;
    // A text property (WM_NAME, _NET_WM_NAME ...) as UTF-8; empty if unset.
    std::string textProperty(unsigned long window, const char *property) const;
    // The mapped top-level windows of the process, bottom to top.
    std::vector<unsigned long> windowsOf(pid_t pid) const;
    Rect geometry(unsigned long window) const;
    // Bottom-to-top stacking index among the root's children.
    int stackingIndex(unsigned long window) const;
    // Puts a window on top, as a window manager does when it is clicked.
    void raise(unsigned long window) const;
    // Asks a window to close, as a window manager's close button does.
    void requestClose(unsigned long window) const;
    // Asks the window manager to close a window, as a task bar does.
    void requestCloseThroughWindowManager(unsigned long window) const;

    // Pointer actions, through the XTEST extension (xdotool).
    void click(int x, int y) const;
    void moveTo(int x, int y) const;

    // Waits until `condition` holds, polling every few milliseconds.
    template <typename Condition>
    static bool waitFor(Condition condition, std::chrono::milliseconds timeout)
    {
        const auto end = Clock::now() + timeout;
        while (!condition()) {
            if (Clock::now() > end)
                return false;
            pause(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Waits for the program's backdrop and main window; returns them.
    struct ProgramWindows {
        unsigned long backdrop = 0;
        unsigned long main = 0;
    };
    std::optional<ProgramWindows> waitForProgram(pid_t pid, std::chrono::milliseconds timeout) const;

    static void pause(std::chrono::milliseconds duration);

private:
    bool pointerAt(int x, int y) const;

    std::string m_name;
    _XDisplay *m_display = nullptr;
};

// Where the program's executable is: $RODHEAT_EXE.
std::string programPath();

} // namespace e2e
