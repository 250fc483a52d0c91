// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Processes, pixels, windows and clicks on the X server of the tests.
#include "Desktop.h"

#include "ui/FormSize.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Starts programs as children of the tests, then watches and drives their windows over an X
// connection. A Process runs its child in a process group of its own and keeps the exit status
// once it has been collected, because a child can be reaped only once; waiting, stopping and
// destruction all go through running() for that reason. A Screen holds one Display that its
// queries share, finding windows by the process id in their _NET_WM_PID property and reading
// pixels from the root window. Clicks and pointer moves go out through the xdotool command
// instead, with the same display name.
extern char **environ;

namespace e2e {

Process::Process(const std::string &program, const std::map<std::string, std::string> &environment)
    : Process(std::vector<std::string>{program}, environment, std::string())
{
}

// Lays `environment` over the parent's own variables, then forks and execs. `arguments` must hold
// at least the program, since args[0] is read unconditionally. A failed exec does not throw here:
// it shows up later as exit status 127.
Process::Process(const std::vector<std::string> &arguments, const std::map<std::string, std::string> &environment,
                 const std::string &output)
{
    // The environment is built before the fork: the child only execs.
    std::map<std::string, std::string> merged;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign, so "A=b=c" gives A the value "b=c". Entries without one
        // are dropped.
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // An empty value removes the variable from the child's environment instead of setting it to an
    // empty string.
    for (const auto &[name, value] : environment)
        if (value.empty())
            merged.erase(name);
        else
            merged[name] = value;
    std::vector<std::string> texts;
    for (const auto &[name, value] : merged)
        texts.push_back(name + "=" + value);
    // The pointers lead into `texts`, which must be complete by now: a later push_back could move
    // the strings and leave them dangling. The same holds for `args` and argv.
    std::vector<char *> envp;
    for (auto &text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    std::vector<char *> argv;
    for (auto &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        // With its own group, the child and whatever it starts can be signalled together through
        // the negative pid.
        setpgid(0, 0);
        if (!output.empty()) {
            // Appends, so several runs can share one output file. If it cannot be opened, the
            // child keeps the output it inherited.
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
        }
        // A name with a slash is taken as a path. A bare name is looked up in the PATH of the
        // calling process, not in the one passed in envp.
        if (args[0].find('/') != std::string::npos)
            execve(args[0].c_str(), argv.data(), envp.data());
        else
            execvpe(args[0].c_str(), argv.data(), envp.data());
        // Reached only when exec fails. _exit leaves out the exit handlers and the stdio buffers
        // copied from the parent, which would otherwise be run and flushed twice.
        _exit(127);
    }
    // Repeats the child's own call, because either side may run first after the fork; the group
    // then exists before the constructor returns and a kill can be aimed at it.
    setpgid(m_pid, m_pid);
}

Process::~Process()
{
    if (running()) {
        kill(-m_pid, SIGKILL);
        kill(m_pid, SIGKILL);
        // Collects the killed child so that it does not stay behind as a zombie.
        waitForExit(std::chrono::milliseconds(2000));
    }
}

// Asks with SIGTERM first and resorts to SIGKILL after three seconds, so a stubborn process can
// hold the caller for about five seconds. Does nothing if the process has already ended.
void Process::stop()
{
    if (!running())
        return;
    kill(-m_pid, SIGTERM);
    if (!waitForExit(std::chrono::milliseconds(3000))) {
        kill(-m_pid, SIGKILL);
        waitForExit(std::chrono::milliseconds(2000));
    }
    kill(-m_pid, SIGKILL);  // what the process started and left behind
}

// Asks without blocking, and reaps the child as a side effect. The status has to be stored at that
// moment, since waitpid will not report it a second time.
bool Process::running()
{
    if (m_status)
        return false;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
        // Exit codes stay as they are and signals become negative: exit(3) gives 3, death by
        // SIGKILL gives -9.
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return false;
    }
    // Zero means the child has not changed state. An error from waitpid counts as not running, and
    // leaves m_status empty.
    return done == 0;
}

// Polls every 5 ms. The process is checked before the clock, so even a zero timeout notices one
// that has already ended. On a timeout the result is empty and the process is left running.
std::optional<int> Process::waitForExit(std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() > end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_status;
}

// User and system time of the process itself, without its children. Gives zero when its /proc
// entry cannot be read.
std::chrono::milliseconds Process::cpuTime() const
{
    std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // Fields after the command name, which is in parentheses.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return {};
    // Skips the parenthesis and the space after it, so the first word read is field 3. Searching
    // from the right matters because the command name may itself contain parentheses or spaces.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // Clock ticks to milliseconds: with 100 ticks per second, 150 user and 50 system ticks give
    // 2000 ms.
    return std::chrono::milliseconds((utime + stime) * 1000 / ticksPerSecond);
}

// The largest resident size so far, in kB, from the VmHWM line; stol skips the padding before the
// number and stops at the unit. Gives -1 when there is no such line, as after the process has been
// reaped.
long Process::peakResidentKb() const
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

namespace {

// Xlib's default handler ends the whole program on a protocol error. With this one the failing
// call returns and its caller sees the failure in the result.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;  // windows come and go while the tests look at them
}

} // namespace

Screen::Screen()
    : Screen(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
{
}

Screen::Screen(const std::string &name)
    : m_name(name)
{
    // A busy server may turn a connection away for a moment.
    for (int attempt = 0; attempt < 20 && !m_display && !m_name.empty(); ++attempt) {
        // Up to 20 tries, 100 ms apart, so about two seconds at worst. An empty name is never
        // tried, and m_display then stays null.
        m_display = XOpenDisplay(m_name.c_str());
        if (!m_display)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The handler belongs to the process, not to this connection, so it covers every Display the
    // tests open.
    XSetErrorHandler(ignoreErrors);
}

Screen::~Screen()
{
    if (m_display)
        XCloseDisplay(m_display);
}

// From the server each time: the screen's size changes under RandR.
int Screen::width() const
{
    return geometry(DefaultRootWindow(m_display)).width;
}

int Screen::height() const
{
    return geometry(DefaultRootWindow(m_display)).height;
}

// A pixel that cannot be read comes back as -1 in each channel, which no real colour equals.
Rgb Screen::pixel(int x, int y) const
{
    XImage *image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return {-1, -1, -1};
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Takes eight bits per channel with red on top: 0x3366CC gives 51, 102, 204.
    return {int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)};
}

Image Screen::image(Rect area) const
{
    Image result{area, {}};
    XImage *image = XGetImage(m_display, DefaultRootWindow(m_display), area.x, area.y, unsigned(area.width),
                              unsigned(area.height), AllPlanes, ZPixmap);
    // The top byte marks pixels that were not read. Those that were are masked to 24 bits below,
    // so the two can never compare equal.
    result.pixels.assign(std::size_t(area.width) * std::size_t(area.height), 0xFF000000u);  // none: not a colour
    if (!image)
        return result;
    // In this layout a row can be read as whole 32-bit words, which spares a call to XGetPixel for
    // each pixel. Other layouts take the slow way.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < area.height; ++y) {
        // Rows are stepped by bytes_per_line, since the server may pad them beyond the visible
        // width.
        const auto *row = reinterpret_cast<const std::uint32_t *>(image->data + std::ptrdiff_t(y) * image->bytes_per_line);
        for (int x = 0; x < area.width; ++x)
            result.pixels[std::size_t(y * area.width + x)]
                = (direct ? row[x] : std::uint32_t(XGetPixel(image, x, y))) & 0xFFFFFFu;
    }
    XDestroyImage(image);
    return result;
}

namespace {

bool ownedBy(Display *display, Window window, Atom pidAtom, pid_t pid)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    bool owned = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data)
            == Success
        && data) {
        // Xlib hands out 32-bit properties as an array of longs, even where a long has 64 bits,
        // hence the cast.
        owned = items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long *>(data)) == pid;
        XFree(data);
    }
    return owned;
}

// Searches the tree below `window` depth first. A window that matches is recorded and not entered,
// so its own children are not listed separately.
void collectClients(Display *display, Window window, Atom pidAtom, pid_t pid, int depth,
                    std::vector<unsigned long> &found)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        if (ownedBy(display, children[i], pidAtom, pid))
            found.push_back(children[i]);
        else if (depth < 4)  // window managers' frames nest a client a few levels deep
            collectClients(display, children[i], pidAtom, pid, depth + 1, found);
    }
    if (children)
        XFree(children);
}

} // namespace

// Unlike windowsOf(), this also finds windows inside a window manager's frames, and ones that are
// not mapped.
std::vector<unsigned long> Screen::clientWindowsOf(pid_t pid) const
{
    std::vector<unsigned long> found;
    XSync(m_display, False);
    collectClients(m_display, DefaultRootWindow(m_display), XInternAtom(m_display, "_NET_WM_PID", False), pid, 0,
                   found);
    return found;
}

namespace {

// A byte of a Latin right half (0xA0-0xFF) as UTF-8.
std::string fromLatin(unsigned char byte, const char *charset)
{
    char in[1] = {char(byte)};
    char out[8] = {};
    char *inPointer = in, *outPointer = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv_t convert = iconv_open("UTF-8", charset);
    if (convert == iconv_t(-1))
        return "?";
    const bool ok = iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft) != std::size_t(-1);
    iconv_close(convert);
    // outLeft is what remains of the buffer, so the difference is the length written: 0xE9 in
    // Latin-1 becomes the two bytes C3 A9.
    return ok ? std::string(out, sizeof out - outLeft) : "?";
}

// COMPOUND_TEXT as X11 writes Central European text: ASCII, with the right
// halves of Latin-1 (the default) and Latin-2 switched in by escapes.
std::string decodeCompoundText(const std::string &text)
{
    std::string result;
    const char *right = "ISO-8859-1";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // An escape is three bytes, ESC and two more. After ESC "-B", for example, byte 0xE8 is
        // read as Latin-2 and comes out as č; the same byte under the default would be è.
        if (byte == 0x1B && i + 2 < text.size()) {
            const std::string escape = text.substr(i + 1, 2);
            if (escape == "-A")
                right = "ISO-8859-1";
            else if (escape == "-B")
                right = "ISO-8859-2";
            else if (escape != "(B")
                return "<compound text not understood>";
            // Together with the loop's own step this passes the whole escape. "(B" selects ASCII
            // for the left half, which is already how those bytes are read, so it changes nothing.
            i += 2;
        } else if (byte >= 0xA0) {
            result += fromLatin(byte, right);
        } else {
            result += char(byte);
        }
    }
    return result;
}

} // namespace

// Returns the property as UTF-8, converted according to the type the server reports, or an empty
// string when the window lacks it. The length is counted in 32-bit units, so at most 16384 bytes
// are read.
std::string Screen::textProperty(unsigned long window, const char *property) const
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(m_display, window, XInternAtom(m_display, property, False), 0, 4096, False,
                           AnyPropertyType, &type, &format, &items, &after, &data)
            != Success
        || !data)
        return {};
    const std::string bytes(reinterpret_cast<const char *>(data), items);
    XFree(data);
    if (type == XInternAtom(m_display, "COMPOUND_TEXT", False))
        return decodeCompoundText(bytes);
    if (type == XA_STRING) {
        std::string result;
        for (unsigned char byte : bytes)
            result += byte >= 0xA0 ? fromLatin(byte, "ISO-8859-1") : std::string(1, char(byte));
        return result;
    }
    return bytes;  // UTF8_STRING
}

// Looks only at direct children of the root, and only at visible ones, in stacking order from the
// bottom up. A window that a window manager has put inside a frame is not found here.
std::vector<unsigned long> Screen::windowsOf(pid_t pid) const
{
    std::vector<unsigned long> result;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    XSync(m_display, False);
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return result;
    const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data)
                == Success
            && data) {
            if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long *>(data)) == pid)
                result.push_back(children[i]);
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return result;
}

Rect Screen::geometry(unsigned long window) const
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return {0, 0, 0, 0};
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a frame. Translating the
    // window's own corner gives its place on the screen.
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

// XQueryTree lists children from bottom to top, so of two windows the one with the larger index
// lies above. Gives -1 for a window that is not a direct child of the root.
int Screen::stackingIndex(unsigned long window) const
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    XSync(m_display, False);
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return -1;
    int index = -1;
    for (unsigned int i = 0; i < count; ++i)
        if (children[i] == window)
            index = int(i);
    if (children)
        XFree(children);
    return index;
}

void Screen::raise(unsigned long window) const
{
    XRaiseWindow(m_display, window);
    XSync(m_display, False);
}

// Sends the window the message a window manager sends when its close button is pressed. It is a
// request: the program decides what to do with it, and may still be running on return.
void Screen::requestClose(unsigned long window) const
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
}

void Screen::requestCloseThroughWindowManager(unsigned long window) const
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // from a pager or task bar, on the user's behalf
    // Goes to the root window, with the masks a window manager listens on; the window to close is
    // named inside the event.
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(m_display, False);
}

// xdotool's --sync waits for the pointer to move, which it never does when
// it is already there: then only the click is sent.
bool Screen::pointerAt(int x, int y) const
{
    Window root = 0, child = 0;
    int rootX = -1, rootY = -1, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    return rootX == x && rootY == y;
}

void Screen::click(int x, int y) const
{
    // Move and click go into a single xdotool run, which carries them out in order: "mousemove
    // --sync 10 20 click 1".
    const std::string move = pointerAt(x, y) ? std::string()
                                             : "mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " ";
    const std::string command = "DISPLAY=" + m_name + " xdotool " + move + "click 1";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("xdotool failed: " + command);
}

void Screen::moveTo(int x, int y) const
{
    if (pointerAt(x, y))
        return;
    const std::string command
        = "DISPLAY=" + m_name + " xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y);
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("xdotool failed: " + command);
}

// Tells the program's two windows apart by size alone: the form has its fixed size, the backdrop
// covers the screen. Gives nothing unless both are there at the same time before the timeout.
std::optional<Screen::ProgramWindows> Screen::waitForProgram(pid_t pid, std::chrono::milliseconds timeout) const
{
    ProgramWindows found;
    const bool both = waitFor(
        [&] {
            // Each attempt starts afresh, so a window seen earlier and gone since is not reported.
            found = {};
            for (unsigned long window : windowsOf(pid)) {
                const Rect r = geometry(window);
                if (r.width == kFormWidth && r.height == kFormHeight)
                    found.main = window;
                else if (r.width == width() && r.height == height())
                    found.backdrop = window;
            }
            return found.main && found.backdrop;
        },
        timeout);
    if (!both)
        return std::nullopt;
    return found;
}

void Screen::pause(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

// The program under test, from the environment; an empty string when the variable is not set.
std::string programPath()
{
    const char *path = std::getenv("RODHEAT_EXE");
    return path ? path : "";
}

} // namespace e2e
