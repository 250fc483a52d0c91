// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the real program and finding its painted main window by pixels:
// its edges are the window colour all round, and nothing else on the screen
// has that colour.
#include "Program.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

namespace {

// A data folder of its own for a start of the program, removed when the
// tests end: no start reads the measurement sheet another left behind, nor
// the one of the user running the tests.
std::string freshDataHome()
{
    static struct Folders {
        std::vector<std::string> paths;
        ~Folders()
        {
            for (const std::string &path : paths) {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        }
    } folders;
    std::string name = (std::filesystem::temp_directory_path() / "rodheat-data.XXXXXX").string();
    if (!mkdtemp(name.data()))
        return "/nonexistent/rodheat-data";
    folders.paths.push_back(name);
    return name;
}

} // namespace

Environment czechOnX11()
{
    return {{"LANG", "cs_CZ.UTF-8"}, {"QT_QPA_PLATFORM", "xcb"}};
}

Environment environmentFor(const Screen &screen, Environment environment)
{
    if (!environment.count("DISPLAY"))
        environment["DISPLAY"] = screen.name();
    // With no session bus, every start would launch one of its own on the
    // display and leave it running.
    if (!environment.count("DBUS_SESSION_BUS_ADDRESS") && !std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        environment["DBUS_SESSION_BUS_ADDRESS"] = "disabled:";
    if (!environment.count("XDG_DATA_HOME"))
        environment["XDG_DATA_HOME"] = freshDataHome();
    return environment;
}

Program::Program(const Screen &screen, const Environment &environment, std::chrono::milliseconds timeout,
                 std::optional<Rect> area)
    : m_screen(screen)
{
    if (!screen.ok()) {
        m_failure = "cannot open the display " + screen.name();
        return;
    }
    if (programPath().empty()) {
        m_failure = "RODHEAT_EXE does not name the program";
        return;
    }
    m_area = area ? *area : Rect{0, 0, screen.width(), screen.height()};
    const Environment full = environmentFor(screen, environment);
    const auto begin = Clock::now();
    m_process = std::make_unique<Process>(programPath(), full);
    if (!find(timeout)) {
        m_failure = m_process->running() ? "the program's main window was not painted"
                                         : "the program ended before its window was painted";
        return;
    }
    m_startUp = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
}

bool Program::find(std::chrono::milliseconds timeout, std::optional<Rect> area)
{
    if (area)
        m_area = *area;
    std::optional<Rect> found;
    const bool painted = m_screen.waitFor(
        [&] {
            found = locate();
            return found.has_value();
        },
        timeout);
    if (!painted)
        return false;
    m_window = *found;
    m_scale = m_window.width % kDesignWidth == 0 ? m_window.width / kDesignWidth : 0;
    return true;
}

// The bounding box of the window colour in the area: the main window, whose
// edges are that colour all round (a pointer drawn on the screen is not).
// Valid once it has the window's size at scale 1 or 2, or its shape scaled
// down (to within the rounding of its edges), and the window colour below
// the rods.
std::optional<Rect> Program::locate() const
{
    const std::uint32_t cream = std::uint32_t(kCream.red << 16 | kCream.green << 8 | kCream.blue);
    // Cheap first: while nothing of the window colour crosses the middle of
    // the area, there is no window to find (this keeps the start-up figure
    // from measuring the search).
    const Image row = m_screen.image({m_area.x, m_area.y + m_area.height / 2, m_area.width, 1});
    if (std::find(row.pixels.begin(), row.pixels.end(), cream) == row.pixels.end())
        return std::nullopt;
    const Image image = m_screen.image(m_area);
    int left = m_area.x + m_area.width, right = -1, top = m_area.y + m_area.height, bottom = -1;
    for (int y = m_area.y; y < m_area.y + m_area.height; ++y)
        for (int x = m_area.x; x < m_area.x + m_area.width; ++x)
            if (image.value(x, y) == cream) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const Rect box{left, top, right - left + 1, bottom - top + 1};
    const double scale = double(box.width) / kDesignWidth;
    const bool exact = (box.width == kDesignWidth && box.height == kDesignHeight)
        || (box.width == 2 * kDesignWidth && box.height == 2 * kDesignHeight);
    const bool shrunk = box.width % kDesignWidth != 0 && box.width < 2 * kDesignWidth
        && std::abs(box.height - kDesignHeight * scale) <= 2;
    if (!exact && !shrunk)
        return std::nullopt;
    const int x = box.x + int(kBelowRods.x * scale), y = box.y + int(kBelowRods.y * scale);
    if (image.at(x, y) == kCream)
        return box;
    return std::nullopt;
}

std::pair<int, int> Program::onScreen(Point point) const
{
    // The centre of the design pixel: at scale 2 the lower right of its four.
    const double scale = factor();
    return {m_window.x + int((point.x + 0.5) * scale), m_window.y + int((point.y + 0.5) * scale)};
}

Rgb Program::at(Point point) const
{
    const auto [x, y] = onScreen(point);
    return m_screen.pixel(x, y);
}

bool Program::waitForColour(Point point, Rgb colour, std::chrono::milliseconds timeout) const
{
    return m_screen.waitFor([&] { return at(point) == colour; }, timeout);
}

void Program::click(Point point) const
{
    const auto [x, y] = onScreen(point);
    m_screen.click(x, y);
}

void Program::moveTo(Point point) const
{
    const auto [x, y] = onScreen(point);
    m_screen.moveTo(x, y);
}

} // namespace e2e

namespace e2e {

bool runRequired()
{
    const char *required = std::getenv("RODHEAT_E2E_REQUIRED");
    return required && std::string(required) == "1";
}

} // namespace e2e
