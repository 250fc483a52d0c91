// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the running animation costs, measured on the real program under an
// X server, beside a bare Qt program whose 10 ms timer does nothing (the
// floor of anything that wakes a hundred times a second):
// - CPU of the program and of the bare timer over the same seconds of a run
//   at normal speed, and their ratio;
// - CPU of the X server over those seconds;
// - screen updates per second, counted from the X server's damage reports;
// - the same for `frame_floor`, which makes the same frames the ordinary Qt
//   way, and again with their rectangles only filled, each over the next
//   seconds: what Qt itself costs for them, and the program against it;
// - instructions per tick of both, from callgrind (steady on a loaded
//   machine).
//
//   RODHEAT_EXE=build/rodheat DISPLAY=:99 animation_bench [seconds]
//
// Scale and font smoothing come from the environment (QT_SCALE_FACTOR,
// FONTCONFIG_FILE); at scale 2 the screen must hold the whole window.  The
// bare timer and the floor are the ones built beside this benchmark unless
// RODHEAT_BARE_TIMER and RODHEAT_FRAME_FLOOR name others.
//
// Take the CPU figures on a quiet machine; the instruction count holds on any.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/select.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Program.h"

namespace {

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::kClose;
using e2e::kCream;
using e2e::kLowerBarEnd;
using e2e::kRed;
using e2e::kStart;
using e2e::kUpperBarStart;
using e2e::Point;
using e2e::Program;

const char *const kBareTimer = RODHEAT_BARE_TIMER_PATH;
const char *const kFrameFloor = RODHEAT_FRAME_FLOOR_PATH;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// CPU time of any process, all its threads, from the scheduler's count in
// nanoseconds (/proc/PID/task/*/schedstat).  The user and system times in
// /proc/PID/stat come in whole clock ticks of 10 ms: over 15 s, the bare
// timer's 60 ms or so would be off by a sixth either way.
std::chrono::nanoseconds cpuTimeOf(pid_t pid)
{
    std::chrono::nanoseconds total{};
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        long long onCpu = 0;
        if (stat >> onCpu)
            total += std::chrono::nanoseconds(onCpu);
    }
    return total;
}

// The X server of DISPLAY, from its lock file.
pid_t xServerPid()
{
    const char *display = std::getenv("DISPLAY");
    if (!display || display[0] != ':')
        return -1;
    std::ifstream lock("/tmp/.X" + std::to_string(std::atoi(display + 1)) + "-lock");
    long pid = -1;
    lock >> pid;
    return pid_t(pid);
}

// Counts the screen's updates from the X server's damage reports: every
// rectangle the program puts on screen is reported with the server's time in
// milliseconds; the rectangles of one painted frame come within a millisecond
// or two of each other, and frames at least 10 ms apart.
class UpdateCounter {
public:
    UpdateCounter()
    {
        m_display = XOpenDisplay(nullptr);
        int error = 0;
        if (m_display && XDamageQueryExtension(m_display, &m_eventBase, &error))
            m_damage = XDamageCreate(m_display, DefaultRootWindow(m_display), XDamageReportRawRectangles);
        if (m_display)
            XSync(m_display, False);
    }
    ~UpdateCounter()
    {
        if (m_display) {
            if (m_damage)
                XDamageDestroy(m_display, m_damage);
            XCloseDisplay(m_display);
        }
    }
    bool ok() const { return m_damage != 0; }

    // Reads the reports for `duration`; the count of updates in it.
    int count(Clock::duration duration)
    {
        drain();
        int updates = 0;
        long last = -1000;
        const auto end = Clock::now() + duration;
        while (Clock::now() < end) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != m_eventBase + XDamageNotify)
                    continue;
                const long time = long(reinterpret_cast<XDamageNotifyEvent *>(&event)->timestamp);
                if (time - last > 3)
                    ++updates;
                last = time;
            }
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(ConnectionNumber(m_display), &readable);
            timeval wait{0, 5000};
            select(ConnectionNumber(m_display) + 1, &readable, nullptr, nullptr, &wait);
        }
        return updates;
    }

private:
    void drain()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

    Display *m_display = nullptr;
    Damage m_damage = 0;
    int m_eventBase = 0;
};

// The main window of a program started under callgrind, which the fixture
// cannot start: where the measured run's window was, at its scale.
struct Form {
    int left, top, scale;
    std::pair<int, int> onScreen(Point point) const
    {
        return {left + int((point.x + 0.5) * scale), top + int((point.y + 0.5) * scale)};
    }
    e2e::Rgb at(const e2e::Screen &screen, Point point) const
    {
        const auto [x, y] = onScreen(point);
        return screen.pixel(x, y);
    }
    void click(const e2e::Screen &screen, Point point) const
    {
        const auto [x, y] = onScreen(point);
        screen.click(x, y);
    }
};

// What to profile: the command, how to bring it to a running animation
// under the profiler, and the functions that count its ticks and its timer
// events in the profile.
struct Profiled {
    std::vector<std::string> command;
    std::function<bool()> bringToRun;
    std::string tick, event;
};

// Instructions per tick of a run, from callgrind: the command is started
// with instrumentation off, switched on for `duration` of the run and
// dumped; the dump's total over its count of calls of the tick function.
// `ticksPerEvent`: how many ticks each timer event ran.  A program slowed
// down this much by the profiler runs several ticks in some events, each
// event's own cost then shared between them.
double instructionsPerTick(const Profiled &profiled, Clock::duration duration, double &ticksPerEvent)
{
    // RODHEAT_CALLGRIND_DIR keeps the profile there, for callgrind_annotate.
    const char *keep = std::getenv("RODHEAT_CALLGRIND_DIR");
    const std::filesystem::path folder
        = keep ? std::filesystem::path(keep) / profiled.tick
               : std::filesystem::temp_directory_path() / ("rodheat-callgrind-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string output = (folder / "callgrind.out").string();
    double result = -1;
    {
        std::vector<std::string> command{"valgrind", "--tool=callgrind", "--instr-atstart=no",
                                         "--callgrind-out-file=" + output,
                                         "--log-file=" + (folder / "valgrind.log").string()};
        command.insert(command.end(), profiled.command.begin(), profiled.command.end());
        e2e::Process program(command, e2e::czechOnX11());
        if (!profiled.bringToRun())
            return -1;
        const std::string control = "callgrind_control ";
        const std::string pid = " " + std::to_string(program.pid()) + " >/dev/null 2>&1";
        if (std::system((control + "-i on" + pid).c_str()) != 0)
            return -1;
        std::this_thread::sleep_for(duration);
        if (std::system((control + "-d" + pid).c_str()) != 0)
            return -1;
    }
    // The dump is the file with a number after the output name.
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("callgrind.out.", 0) != 0)
            continue;
        std::ifstream dump(entry.path());
        std::map<std::string, std::string> names;  // compressed "(id)" to name
        std::string line, callee;
        double total = 0, ticks = 0, events = 0;
        const std::regex named(R"(^c?fn=(\(\d+\))(?: (.*))?$)");
        std::smatch match;
        while (std::getline(dump, line)) {
            if (std::regex_match(line, match, named)) {
                if (match[2].matched)
                    names[match[1]] = match[2];
                if (line[0] == 'c')
                    callee = names[match[1]];
            } else if (line.rfind("calls=", 0) == 0) {
                if (callee == profiled.tick)
                    ticks += std::stod(line.substr(6));
                else if (callee == profiled.event)
                    events += std::stod(line.substr(6));
            } else if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
                total = std::stod(line.substr(line.find(':') + 1));
            }
        }
        if (ticks > 0)
            result = total / ticks;
        if (events > 0)
            ticksPerEvent = ticks / events;
    }
    if (!keep)
        std::filesystem::remove_all(folder);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const auto measured = std::chrono::seconds(argc > 1 ? std::atoi(argv[1]) : 15);
    e2e::Screen screen;
    const std::string bareTimer = std::getenv("RODHEAT_BARE_TIMER") ? std::getenv("RODHEAT_BARE_TIMER") : kBareTimer;
    if (!screen.ok() || e2e::programPath().empty() || bareTimer.empty()) {
        std::fprintf(stderr, "animation_bench: needs DISPLAY, RODHEAT_EXE and RODHEAT_BARE_TIMER\n");
        return 2;
    }
    const pid_t server = xServerPid();
    UpdateCounter updates;
    if (server <= 0 || !updates.ok()) {
        std::fprintf(stderr, "animation_bench: cannot find the X server's process or its damage reports\n");
        return 2;
    }
    const std::string floorProgram = std::getenv("RODHEAT_FRAME_FLOOR") ? std::getenv("RODHEAT_FRAME_FLOOR")
                                                                       : kFrameFloor;
    // The CPU of `measuredPid`, of the bare timer and of the X server over
    // the same seconds, and the screen's updates in them.
    struct Figures {
        double cpu = 0, bare = 0, server = 0, perSecond = 0;
    };
    auto beside = [&](pid_t measuredPid, const e2e::Process &bare, Clock::duration span) {
        const auto begin = Clock::now();
        const auto before = cpuTimeOf(measuredPid), bareBefore = cpuTimeOf(bare.pid());
        const auto serverBefore = cpuTimeOf(server);
        const int count = updates.count(span);
        const double wall = seconds(Clock::now() - begin);
        auto share = [&](std::chrono::nanoseconds used) { return 100.0 * seconds(used) / wall; };
        return Figures{share(cpuTimeOf(measuredPid) - before), share(cpuTimeOf(bare.pid()) - bareBefore),
                       share(cpuTimeOf(server) - serverBefore), count / wall};
    };
    auto frameFloor = [&](const char *painting, Clock::duration span) {
        e2e::Process frames({floorProgram, painting}, e2e::czechOnX11());
        e2e::Process bare(bareTimer, e2e::czechOnX11());
        e2e::Screen::pause(2s);
        return beside(frames.pid(), bare, span);
    };
    // Qt's own cost is taken half before and half after the program's run,
    // so that a change in the machine's load falls on both alike.
    const Figures floorBefore = frameFloor("--with-text", Clock::duration(measured) / 2);
    Figures program, floor, fills;
    Form window{};
    {
        Program running(screen);
        e2e::Process bare(bareTimer, e2e::czechOnX11());
        if (!running.failure().empty()) {
            std::fprintf(stderr, "animation_bench: %s\n", running.failure().c_str());
            return 1;
        }
        if (running.scale() == 0) {
            std::fprintf(stderr, "animation_bench: the window does not fit the screen at its scale\n");
            return 1;
        }
        window = {running.window().x, running.window().y, running.scale()};
        e2e::Screen::pause(1s);
        running.click(kStart);
        if (!running.waitForColour(kUpperBarStart, kRed, 5s))
            return 1;
        // Nothing here looks at the screen while the figures are taken.
        program = beside(running.process().pid(), bare, measured);
        if (running.at(kLowerBarEnd) == kRed) {
            std::fprintf(stderr, "animation_bench: the run ended before the figures were taken\n");
            return 1;
        }
        running.click(kClose);
        running.process().waitForExit(2s);
    }
    const Figures floorAfter = frameFloor("--with-text", Clock::duration(measured) / 2);
    floor = {(floorBefore.cpu + floorAfter.cpu) / 2, (floorBefore.bare + floorAfter.bare) / 2,
             (floorBefore.server + floorAfter.server) / 2, (floorBefore.perSecond + floorAfter.perSecond) / 2};
    fills = frameFloor("--fill-only", measured);
    const long long span = measured.count();
    std::printf("CPU over %lld s of a run at normal speed: program %.2f %% of a core, bare 10 ms timer %.2f %%, "
                "ratio %.2f\n",
                span, program.cpu, program.bare, program.cpu / program.bare);
    std::printf("X server CPU meanwhile: %.2f %% of a core\n", program.server);
    std::printf("screen updates: %.1f per second (goal >= 50)\n", program.perSecond);
    std::printf("Qt's own cost of the same frames (frame_floor), over %lld s, half before and half after the run: "
                "%.2f %% of a core, "
                "bare timer %.2f %%, ratio %.2f; X server %.2f %%, %.1f updates per second\n",
                span, floor.cpu, floor.bare, floor.cpu / floor.bare, floor.server, floor.perSecond);
    std::printf("the same frames only filled (frame_floor --fill-only): %.2f %% of a core, bare timer %.2f %%, "
                "ratio %.2f; X server %.2f %%\n",
                fills.cpu, fills.bare, fills.cpu / fills.bare, fills.server);
    std::printf("program's CPU against Qt's own cost of the same frames: %.2f (goal <= 1)\n", program.cpu / floor.cpu);
    std::fflush(stdout);

    const Profiled rodheat{{e2e::programPath()},
                           [&] {
                               if (!screen.waitFor([&] { return window.at(screen, e2e::kBelowRods) == kCream; },
                                                   180s)) {
                                   std::fprintf(stderr, "animation_bench: the program did not come up under callgrind\n");
                                   return false;
                               }
                               e2e::Screen::pause(1s);
                               window.click(screen, kStart);
                               return screen.waitFor([&] { return window.at(screen, kUpperBarStart) == kRed; }, 60s);
                           },
                           "heat::RunControl::Timer1Timer()", "TForm1::runDueTicks()"};
    const Profiled frames{{floorProgram},
                          [] {
                              // Its frames start with its window; valgrind takes its time to get there.
                              e2e::Screen::pause(15s);
                              return true;
                          },
                          "Frames::tick()", "Frames::tick()"};
    double ticksPerEvent = 0, unused = 0;
    const double instructions = instructionsPerTick(rodheat, 5s, ticksPerEvent);
    const double floorInstructions = instructionsPerTick(frames, 5s, unused);
    if (instructions < 0 || floorInstructions < 0) {
        std::fprintf(stderr, "animation_bench: no instruction count from callgrind\n");
        return 1;
    }
    std::printf("instructions per tick (callgrind): %.0f, %.2f ticks per timer event; Qt's own cost of the same "
                "frames %.0f, the program against it %.2f (goal <= 1)\n",
                instructions, ticksPerEvent, floorInstructions, instructions / floorInstructions);
    return 0;
}
