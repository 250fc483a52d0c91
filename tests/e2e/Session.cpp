// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Private X servers, D-Bus sessions, window managers and nested Wayland
// compositors for the end-to-end cases.
#include "Session.h"

#include "ui/FormSize.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

using namespace std::chrono_literals;

// Any failure of stat counts as absent, not only a missing file. Sockets and lock files count as
// well as plain files, which freeDisplay and the start-up waits rely on.
bool exists(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Walks PATH as execvp would, so that a tool that is not installed gives a message with its name
// before anything is started, instead of a wait that runs into its timeout.
bool onPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// A file that is missing or cannot be opened gives an empty string. startX polls the bus file on
// that basis, and the failure messages can append a log that was never written.
std::string readFile(const std::string &path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// Takes off the newline that echo puts after the bus address, which would otherwise end up inside
// the variable handed to the desktop and the program.
std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The first display number from RODHEAT_E2E_FIRST_DISPLAY on (200 if unset)
// with no server of its own.
int freeDisplay()
{
    const char *first = std::getenv("RODHEAT_E2E_FIRST_DISPLAY");
    // A number counts as taken if either its lock file or its socket is there, since one can exist
    // without the other. The scan has no upper end, and a variable that is not a number makes it
    // start at 0.
    for (int number = first ? std::atoi(first) : 200;; ++number)
        if (!exists("/tmp/.X" + std::to_string(number) + "-lock")
            && !exists("/tmp/.X11-unix/X" + std::to_string(number)))
            return number;
}

// The root's colour while nothing covers it: anything but black.
constexpr const char *kRootColour = "#3060C0";

} // namespace

// The names go into failure messages. The return after the switch serves only a value outside the
// enumeration; having no default lets the compiler warn when a new desktop is not listed.
const char *nameOf(Desktop desktop)
{
    switch (desktop) {
    case Desktop::BareX:
        return "bare_xvfb";
    case Desktop::Openbox:
        return "openbox";
    case Desktop::Xfwm4:
        return "xfwm4";
    case Desktop::MutterX11:
        return "mutter_x11";
    case Desktop::KwinX11:
        return "kwin_x11";
    case Desktop::MutterWayland:
        return "mutter_wayland";
    case Desktop::Sway:
        return "sway";
    case Desktop::Weston:
        return "weston";
    }
    return "?";
}

// Three places hang on this answer: how startDesktop recognises that the desktop is up, which Qt
// platform programEnvironment picks, and how requestClose asks. A new compositor has to be added
// here too.
bool isWayland(Desktop desktop)
{
    return desktop == Desktop::MutterWayland || desktop == Desktop::Sway || desktop == Desktop::Weston;
}

// The failures handled here end up in m_failure rather than in an exception. The folder has to
// come first, because the X server's log, the bus address and the compositor's socket all go into
// it; the desktop follows only once the X server and the bus are up.
Session::Session(Desktop desktop, Size screen, std::optional<Size> projector)
    : m_desktop(desktop)
    , m_projector(desktop == Desktop::Sway ? projector : std::nullopt)
{
    // The initialiser has dropped a projector asked of any desktop but sway. That is reported
    // before anything is made, so the destructor then finds nothing to stop or remove.
    if (projector && !m_projector) {
        m_failure = std::string("no second output on ") + nameOf(desktop);
        return;
    }
    // A writable array, not a pointer to a literal: mkdtemp puts the real name in place of the
    // X's.
    char folder[] = "/tmp/rodheat-e2e.XXXXXX";
    if (!mkdtemp(folder)) {
        m_failure = "cannot make a folder for the session";
        return;
    }
    m_directory = folder;
    // The folder doubles as XDG_RUNTIME_DIR, which is meant to be open to its owner alone.
    chmod(folder, 0700);
    // The outputs side by side on the X server.
    const Size x = m_projector ? Size{screen.width + m_projector->width, std::max(screen.height, m_projector->height)}
                               : screen;
    // With a screen of 1280x800 and a projector of 1024x768 the X server gets 2304x800: the widths
    // add up, the greater height counts.
    if (startX(x)) {
        // startX has set the area to the whole X screen; with a projector that is too wide, so it
        // is narrowed to the first output. This must precede startDesktop, which sizes the
        // compositors by it.
        m_area = {0, 0, screen.width, screen.height};
        startDesktop();
    }
}

// Takes things down in the reverse of their dependence: the colour window is a client of the
// compositor, and the compositor and m_screen use the X server. Pointers may be null, since a
// session can fail at any stage. The folder goes last, as the processes log into it; setting
// RODHEAT_E2E_KEEP_LOGS to any value keeps it.
Session::~Session()
{
    if (m_colourWindow)
        m_colourWindow->stop();
    if (m_desktopProcess)
        m_desktopProcess->stop();
    m_screen.reset();
    if (m_bus)
        m_bus->stop();
    if (m_x)
        m_x->stop();
    if (!m_directory.empty() && !std::getenv("RODHEAT_E2E_KEEP_LOGS")) {
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }
}

bool Session::startX(Size size)
{
    if (!onPath("Xvfb")) {
        m_failure = "Xvfb is not installed";
        return false;
    }
    // A busy machine may have taken the number in the meantime: try the next.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // freeDisplay scans afresh each time and the attempt is added on top: if 200 still looks
        // free after a failed first try, the second one takes 201.
        const int number = freeDisplay() + attempt;
        m_display = ":" + std::to_string(number);
        m_x = std::make_unique<Process>(
            std::vector<std::string>{"Xvfb", m_display, "-screen", "0",
                                     std::to_string(size.width) + "x" + std::to_string(size.height) + "x24",
                                     "-noreset", "-nolisten", "tcp", "+extension", "RANDR"},
            Environment{}, m_directory + "/xvfb.log");
        // The wait also ends when Xvfb exits, so a number lost to another server does not cost the
        // full 10 s. The socket alone proves little, as it may be that other server's; hence
        // running() is asked once more below.
        const bool up = Screen::waitFor(
            [&] { return exists("/tmp/.X11-unix/X" + std::to_string(number)) || !m_x->running(); }, 10s);
        if (up && m_x->running()) {
            m_screen = std::make_unique<Screen>(m_display);
            if (m_screen->ok())
                break;
            // After the loop a null m_screen is the sign that no attempt worked, so a Screen that
            // is not ok must not stay behind.
            m_screen.reset();
        }
        m_x->stop();
    }
    if (!m_screen) {
        m_failure = "Xvfb did not start: " + readFile(m_directory + "/xvfb.log");
        return false;
    }
    m_area = {0, 0, m_screen->width(), m_screen->height()};
    // Works before the bus exists, because the command prefix needs only m_display here; the bus
    // address in it is still empty.
    run(std::string("xsetroot -solid '") + kRootColour + "'");

    // One D-Bus session for the desktop and the program, as a login has.
    m_bus = std::make_unique<Process>(
        std::vector<std::string>{"dbus-run-session", "--", "sh", "-c",
                                 "echo \"$DBUS_SESSION_BUS_ADDRESS\" > '" + m_directory + "/bus'; exec sleep 100000"},
        Environment{{"DISPLAY", m_display}, {"DBUS_SESSION_BUS_ADDRESS", ""}}, m_directory + "/bus.log");
    Screen::pause(0ms);
    // The shell's redirection creates the file before echo fills it, so the wait is for content,
    // not for existence. dbus-run-session ends its bus when its command ends; the long sleep is
    // what keeps the bus alive until the destructor stops it.
    if (!Screen::waitFor([&] { return !trimmed(readFile(m_directory + "/bus")).empty(); }, 5s)) {
        m_failure = "no D-Bus session (dbus-run-session): " + readFile(m_directory + "/bus.log");
        return false;
    }
    m_busAddress = trimmed(readFile(m_directory + "/bus"));
    return true;
}

// Built anew on each call, since m_waylandDisplay changes while the desktop starts. In a pipeline
// the variables reach only the first command: of "xprop ... | grep ..." xprop gets them and grep
// does not. The quotes keep the shell from splitting a bus address at a semicolon.
std::string Session::environmentPrefix() const
{
    return "env DISPLAY=" + m_display + " DBUS_SESSION_BUS_ADDRESS='" + m_busAddress + "' XDG_RUNTIME_DIR='"
        + m_directory + "' " + (m_waylandDisplay.empty() ? "" : "WAYLAND_DISPLAY=" + m_waylandDisplay + " ")
        + (m_desktop == Desktop::Sway ? "SWAYSOCK='" + m_directory + "/sway.sock' " : "");
}

// Waits for the command and gives its exit code, or -1 if it did not exit normally. For a pipeline
// that is the code of the last command, so a grep at the end decides the result.
int Session::run(const std::string &command) const
{
    const int status = std::system((environmentPrefix() + command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives the standard output only. The exit code is dropped, and a command that fails or cannot be
// started may give an empty string, so callers judge by the text.
std::string Session::output(const std::string &command) const
{
    std::string result;
    if (FILE *pipe = popen((environmentPrefix() + command + " 2>/dev/null").c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t read = 0;
        while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            result.append(buffer.data(), read);
        pclose(pipe);
    }
    return result;
}

// Picks the command and its environment, starts it and waits until it is usable; false comes with
// m_failure set. For a nested compositor it also settles m_waylandDisplay and m_area, which the
// program's environment and the pointer positions depend on.
bool Session::startDesktop()
{
    // HOME and the configuration folder lie inside the session's folder, so the user's own desktop
    // settings have no influence. The empty WAYLAND_DISPLAY keeps a compositor from connecting to
    // one the tests themselves may run under.
    Environment environment{{"DISPLAY", m_display},
                            {"DBUS_SESSION_BUS_ADDRESS", m_busAddress},
                            {"XDG_RUNTIME_DIR", m_directory},
                            {"HOME", m_directory},
                            {"WAYLAND_DISPLAY", ""},
                            {"XDG_CONFIG_HOME", m_directory + "/config"}};
    std::vector<std::string> command;
    std::string program;
    switch (m_desktop) {
    case Desktop::BareX:
        // m_desktopProcess stays null in this case, which the destructor allows for.
        return true;
    case Desktop::Openbox:
        command = {"openbox"};
        break;
    case Desktop::Xfwm4:
        command = {"xfwm4", "--compositor=off"};
        break;
    case Desktop::MutterX11:
        command = {"mutter", "--x11", "--replace"};
        break;
    case Desktop::KwinX11:
        command = {"kwin_x11", "--replace"};
        environment["KWIN_COMPOSE"] = "N";
        break;
    case Desktop::MutterWayland:
        m_waylandDisplay = "wayland-rodheat";
        command = {"mutter", "--wayland", "--nested", "--no-x11", "--wayland-display", m_waylandDisplay};
        // Its screen, a window on the X server, as large as the X screen.
        environment["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = std::to_string(m_area.width) + "x" + std::to_string(m_area.height);
        // At its own scale 1: mutter would scale a large screen itself.
        environment["MUTTER_DEBUG_DUMMY_MONITOR_SCALES"] = "1";
        break;
    case Desktop::Weston:
        m_waylandDisplay = "wayland-rodheat";
        // As large as the X screen, and drawn in software by pixman. The socket's name is given,
        // so the wait below knows which file to look for.
        command = {"weston", "--backend=x11-backend.so", "--use-pixman", "--width=" + std::to_string(m_area.width),
                   "--height=" + std::to_string(m_area.height), "--socket=" + m_waylandDisplay};
        break;
    case Desktop::Sway: {
        // Asked here because, for root, setpriv becomes the first word of the command, and the
        // general check below would then look for setpriv instead of sway.
        if (!onPath("sway")) {
            m_failure = "sway is not installed";
            return false;
        }
        // A name no socket bears, so the wait below cannot end early; it puts the real name here
        // once sway has made its socket.
        m_waylandDisplay = "none";
        // The stream is closed at the end of this block, so the file is complete by the time the
        // process is started below.
        std::ofstream config(m_directory + "/sway.conf");
        config << "output * bg " << kRootColour << " solid_color\n";
        if (m_projector)
            config << "output X11-1 mode " << m_area.width << "x" << m_area.height << " position 0 0\n"
                   << "output X11-2 mode " << m_projector->width << "x" << m_projector->height << " position "
                   << m_area.width << " 0\n";
        // Mod1 is Alt: this binding is what makes the Alt+F4 of requestClose work under sway.
        // Without focus following the mouse, moving the pointer does not undo what focusProjector
        // chose.
        config << "default_border none\n"
               << "focus_follows_mouse no\n"
               << "bindsym Mod1+F4 kill\n";
        command = {"sway", "-c", m_directory + "/sway.conf"};
        // sway refuses to run as root: then as nobody, in a folder of its own.
        if (geteuid() == 0) {
            command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
            // sway, as nobody, must be able to create its sockets in the folder, so the folder
            // changes owner. The configuration still belongs to root and only has to be readable.
            if (chown(m_directory.c_str(), 65534, 65534) != 0 || chmod((m_directory + "/sway.conf").c_str(), 0644) != 0) {
                m_failure = "cannot hand the session's folder to nobody";
                return false;
            }
        }
        environment["WLR_BACKENDS"] = "x11";
        environment["WLR_RENDERER"] = "pixman";
        // Each output is a window of its own on the X server, named X11-1, X11-2 and so on, as the
        // configuration above and focusProjector call them.
        environment["WLR_X11_OUTPUTS"] = m_projector ? "2" : "1";
        environment["WAYLAND_DISPLAY"] = "";
        // The same path as in environmentPrefix, through which swaymsg finds this sway.
        environment["SWAYSOCK"] = m_directory + "/sway.sock";
        break;
    }
    }
    if (!onPath(command[0])) {
        m_failure = command[0] + " is not installed";
        return false;
    }
    m_desktopProcess = std::make_unique<Process>(command, environment, m_directory + "/desktop.log");

    if (!isWayland(m_desktop)) {
        // Up once it has claimed the screen as its window manager.
        const bool managing = m_screen->waitFor(
            [&] {
                // While no window manager has claimed the screen, xprop prints no window id and
                // grep fails. A process that has died ends the wait too, so running() is asked
                // again afterwards.
                return run("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'") == 0
                    || !m_desktopProcess->running();
            },
            20s);
        if (!managing || !m_desktopProcess->running()) {
            m_failure = command[0] + " did not start: " + readFile(m_directory + "/desktop.log");
            return false;
        }
        Screen::pause(500ms);  // settling its own start-up
        return true;
    }

    // A nested compositor is up once its socket is there and its screen, a
    // window on the X server, is painted.
    // sway names its socket itself: the first one in the runtime folder.
    const bool up = m_screen->waitFor(
        [&] {
            // The condition changes the session as it polls: m_waylandDisplay goes from "none" to
            // the socket that exists, and programEnvironment later passes that name on.
            if (m_desktop == Desktop::Sway)
                for (const char *name : {"wayland-0", "wayland-1", "wayland-2"})
                    if (exists(m_directory + "/" + name))
                        m_waylandDisplay = name;
            return exists(m_directory + "/" + m_waylandDisplay) || !m_desktopProcess->running();
        },
        20s);
    if (!up || !m_desktopProcess->running()) {
        m_failure = command[0] + " did not start: " + readFile(m_directory + "/desktop.log");
        return false;
    }
    Screen::pause(1s);
    // With two outputs there is no single screen window to search for, and m_area already
    // describes the first output at the top left corner.
    if (m_projector)
        return placeOutputs();
    // Its screen: the largest window on the X server.
    Rect largest{};
    const std::string tree = output("xwininfo -root -children");
    std::istringstream lines(tree);
    std::string line;
    while (std::getline(lines, line)) {
        int width = 0, height = 0, x = 0, y = 0;
        // A window's line reads like: 0x200003 "title": ("name" "class")  1280x800+0+0  +0+0. The
        // heading lines lack one of the two marks and are passed over.
        const auto at = line.find(": (");
        const auto close = line.find(")  ");
        if (at == std::string::npos || close == std::string::npos)
            continue;
        // Three characters past the mark, the bracket and two spaces, the size begins: the line
        // above gives width 1280, height 800 and position 0, 0.
        if (std::sscanf(line.c_str() + close + 3, "%dx%d+%d+%d", &width, &height, &x, &y) == 4
            && width * height > largest.width * largest.height)
            largest = {x, y, width, height};
    }
    // Also catches the case in which no line could be read, where the size is still 0x0. The
    // program's form has to fit into the screen found.
    if (largest.width < kFormWidth || largest.height < kFormHeight) {
        m_failure = command[0] + " shows no screen window: " + tree;
        return false;
    }
    m_area = largest;
    // The pointer in the middle, where the program's window comes up: the
    // compositor draws it into its screen.
    m_screen->moveTo(m_area.x + m_area.width / 2, m_area.y + m_area.height / 2);
    if (m_desktop == Desktop::MutterWayland) {
        // mutter alone draws black behind the windows: a coloured one goes there.
        const char *colour = std::getenv("RODHEAT_COLOUR_WINDOW");
        if (!colour) {
            m_failure = "RODHEAT_COLOUR_WINDOW does not name the colour window";
            return false;
        }
        // The program's own environment, so that the colour window opens on the nested compositor
        // and not directly on the X server.
        Environment environment = programEnvironment();
        m_colourWindow = std::make_unique<Process>(std::vector<std::string>{colour}, environment,
                                                   m_directory + "/colour.log");
        const Rect area = m_area;
        // The same colour as kRootColour, looked for two pixels in from the corner: once it shows
        // there, the background is known to be up.
        if (!m_screen->waitFor([&] { return m_screen->pixel(area.x + 2, area.y + 2) == Rgb{0x30, 0x60, 0xC0}; }, 10s)) {
            m_failure = "the colour window did not come up: " + readFile(m_directory + "/colour.log");
            return false;
        }
    }
    return true;
}

// sway's two outputs are two windows on the X server, both at its top left
// corner: the projector's is moved to the right of the laptop's.
bool Session::placeOutputs()
{
    unsigned long projector = 0;
    const bool sized = m_screen->waitFor(
        [&] {
            std::istringstream lines(output("xwininfo -root -children"));
            std::string line;
            bool laptop = false;
            // Each poll starts over, so both windows have to be present in one and the same
            // listing.
            projector = 0;
            while (std::getline(lines, line)) {
                unsigned long id = 0;
                int width = 0, height = 0, x = 0, y = 0;
                const auto close = line.find(")  ");
                if (close == std::string::npos || std::sscanf(line.c_str(), " %lx", &id) != 1
                    || std::sscanf(line.c_str() + close + 3, "%dx%d+%d+%d", &width, &height, &x, &y) != 4)
                    continue;
                // The size alone tells the two windows apart, so the projector's must differ from
                // the laptop's.
                if (width == m_projector->width && height == m_projector->height)
                    projector = id;
                else if (width == m_area.width && height == m_area.height)
                    laptop = true;
            }
            return laptop && projector;
        },
        10s);
    if (!sized) {
        m_failure = "sway did not make its two outputs: " + output("xwininfo -root -children");
        return false;
    }
    char id[32];
    // Gives the id in the form 0x200003, the way xwininfo prints it.
    std::snprintf(id, sizeof id, "%#lx", projector);
    // Starts where the laptop's output ends: beside a laptop 1280 wide, at x = 1280. It agrees
    // with the position in sway's configuration.
    m_projectorArea = {m_area.width, 0, m_projector->width, m_projector->height};
    if (run(std::string("xdotool windowmove ") + id + " " + std::to_string(m_projectorArea.x) + " 0") != 0) {
        m_failure = "cannot place the projector's output";
        return false;
    }
    Screen::pause(300ms);
    m_screen->moveTo(m_area.x + m_area.width / 2, m_area.y + m_area.height / 2);
    return true;
}

// sway opens new windows on the focused output, so a program started after this comes up on the
// projector. False without a second output.
bool Session::focusProjector()
{
    if (!m_projector)
        return false;
    return run("swaymsg focus output X11-2") == 0;
}

// Meaningful only after the desktop is up, since under sway the display's name is not known
// before. DISPLAY is set on Wayland as well, so QT_QPA_PLATFORM is what settles which of the two
// Qt uses.
Environment Session::programEnvironment() const
{
    Environment environment{{"LANG", "cs_CZ.UTF-8"},
                            {"DISPLAY", m_display},
                            {"DBUS_SESSION_BUS_ADDRESS", m_busAddress},
                            {"XDG_RUNTIME_DIR", m_directory},
                            {"WAYLAND_DISPLAY", ""}};
    if (isWayland(m_desktop)) {
        environment["WAYLAND_DISPLAY"] = m_waylandDisplay;
        environment["QT_QPA_PLATFORM"] = "wayland";
    } else {
        environment["QT_QPA_PLATFORM"] = "xcb";
    }
    return environment;
}

// Only asks and does not wait for the program to end. False means that the request could not be
// made, for instance because the program has no window yet.
bool Session::requestClose(pid_t program)
{
    if (m_desktop == Desktop::BareX) {
        // No window manager: the close request goes straight to the window.
        const auto windows = m_screen->clientWindowsOf(program);
        if (windows.empty())
            return false;
        m_screen->requestClose(windows.back());
        return true;
    }
    if (!isWayland(m_desktop)) {
        // As a task bar asks: through the window manager.
        const auto windows = m_screen->clientWindowsOf(program);
        if (windows.empty())
            return false;
        m_screen->requestCloseThroughWindowManager(windows.back());
        return true;
    }
    // The compositor's close key, Alt+F4; the keys go to the X window under
    // the pointer, the compositor's screen.
    m_screen->moveTo(m_area.x + m_area.width / 2, m_area.y + 3);
    return run("xdotool key alt+F4") == 0;
}

bool Session::resizeScreen(Size size)
{
    const std::string w = std::to_string(size.width), h = std::to_string(size.height);
    const std::string mode = w + "x" + h + "_test";
    // Xvfb knows one mode; a new one is declared and added to its output.
    const std::string timings = "60 " + w + " " + std::to_string(size.width + 8) + " "
        + std::to_string(size.width + 16) + " " + std::to_string(size.width + 24) + " " + h + " "
        + std::to_string(size.height + 1) + " " + std::to_string(size.height + 2) + " "
        + std::to_string(size.height + 3);
    // For 1600x900 the timings are "60 1600 1608 1616 1624 900 901 902 903": the clock, then four
    // rising numbers across and four down. The result is not checked, because declaring a mode a
    // second time fails though the mode is there; the two commands below decide.
    run("xrandr --newmode " + mode + " " + timings);
    if (run("xrandr --addmode screen " + mode) != 0 || run("xrandr --output screen --mode " + mode) != 0)
        return false;
    // The change reaches m_screen with a delay, so its size is polled. m_area follows on each poll
    // and holds the last size seen even if the wait fails.
    return m_screen->waitFor([&] {
        m_area = {0, 0, m_screen->width(), m_screen->height()};
        return m_screen->width() == size.width && m_screen->height() == size.height;
    }, 5s);
}

// Divides the one X screen into two RandR monitors without changing its size. With an area of
// 2560x1024 and leftWidth 1280 they are 1280/300x1024/200+0+0 and 1280/300x1024/200+1280+0, pixels
// before each slash and millimetres after it. Only the left one can own the output; the right one
// gets "none". leftWidth has to lie between 0 and the area's width, so that both have some width.
bool Session::splitIntoTwoMonitors(int leftWidth)
{
    const int rightWidth = m_area.width - leftWidth;
    const std::string height = "x" + std::to_string(m_area.height) + "/200";
    return run("xrandr --setmonitor left " + std::to_string(leftWidth) + "/300" + height + "+0+0 screen") == 0
        && run("xrandr --setmonitor right " + std::to_string(rightWidth) + "/300" + height + "+"
               + std::to_string(leftWidth) + "+0 none")
        == 0;
}

} // namespace e2e
