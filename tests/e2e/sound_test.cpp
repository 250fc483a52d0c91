// The commentary as a class hears it: the real program under X, playing
// through a sound server whose only output is a null sink, and the test
// listening to that sink (Listener.h).
//
// A teacher clicks the commentary button and hears its first word at once,
// from the beginning each time; clicks it again and it starts over; clicks
// stop and it falls silent; leaves it and it plays once to its end, whatever
// the run does meanwhile.  However often this is done, and whether the sound
// server restarts, the display goes away or the machine is busy, the
// program neither crashes nor hangs, and the next click is heard.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Listener.h"
#include "Servers.h"

namespace {

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::Listener;
using e2e::Process;
using e2e::Rgb;
using e2e::Screen;
using std::chrono::milliseconds;

// Points of the main window, from its top left corner.
struct Point {
    int x, y;
};
constexpr Point kCommentary{704 + 47, 24 + 13};
constexpr Point kStop{704 + 12, 64 + 13};
constexpr Point kStart{218 + 37, 56 + 12};
constexpr Point kPause{218 + 37, 96 + 12};
constexpr Point kReset{218 + 37, 136 + 12};
constexpr Point kClose{797, 13};
constexpr Point kUpperBarStart{85, 235};
constexpr Point kBelowTheRods{400, 430};

const Rgb kCream{0xF7, 0xF7, 0xEF};
const Rgb kRed{0xFF, 0, 0};

// The bounds a test insists on; the figures themselves are printed.  The
// program aims at a first word within 50 ms and silence within 30 ms.
constexpr auto kHeardWithin = 500ms;
constexpr auto kSilentWithin = 300ms;
// When the sink played a sample is known from when the monitor's recorder
// read it: the sink plays a little ahead, the recorder reads in pieces.
constexpr auto kMonitorUncertainty = 20ms;
// The recording's pauses are all shorter than this, so silence this long
// after a stop means the sound has ended.
constexpr auto kLongerThanAnyPause = 900ms;

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

long long millisecondsOf(Clock::duration duration)
{
    return std::chrono::duration_cast<milliseconds>(duration).count();
}

std::string medianAndMax(std::vector<milliseconds> times)
{
    if (times.empty())
        return "none";
    std::sort(times.begin(), times.end());
    return "median " + std::to_string(times[times.size() / 2].count()) + " ms, max "
           + std::to_string(times.back().count()) + " ms (" + std::to_string(times.size()) + ")";
}

// The program, its windows on the screen, and the clicks a teacher makes.
class Program {
public:
    Program(Screen &screen, const std::map<std::string, std::string> &extra)
        : m_screen(screen)
        , m_pointer(XOpenDisplay(nullptr))
    {
        std::map<std::string, std::string> environment{{"LANG", "cs_CZ.UTF-8"}, {"QT_QPA_PLATFORM", "xcb"}};
        for (const auto &[name, value] : extra)
            environment[name] = value;
        m_process = std::make_unique<Process>(e2e::programPath(), environment);
    }
    ~Program()
    {
        if (m_pointer)
            XCloseDisplay(m_pointer);
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Waits for both windows and the first paint.
    bool waitUntilShown()
    {
        const auto found = m_screen.waitForProgram(m_process->pid(), 15s);
        if (!found || !m_pointer)
            return false;
        windows = *found;
        m_main = m_screen.geometry(windows.main);
        return m_screen.waitFor([&] { return at(kBelowTheRods) == kCream; }, 5s);
    }

    Rgb at(Point p) const { return m_screen.pixel(m_main.x + p.x, m_main.y + p.y); }

    // Clicks a point, through the XTEST extension straight from here, so
    // that the moment the X server has the click is known to a millisecond:
    // between `made` and `returned`.
    struct Click {
        Clock::time_point made, returned;
    };
    Click click(Point p)
    {
        XTestFakeMotionEvent(m_pointer, -1, m_main.x + p.x, m_main.y + p.y, CurrentTime);
        XSync(m_pointer, False);
        const auto made = Clock::now();
        XTestFakeButtonEvent(m_pointer, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_pointer, 1, False, CurrentTime);
        XSync(m_pointer, False);
        return {made, Clock::now()};
    }

    Process &process() { return *m_process; }
    // Lets go of the display before it is taken away: Xlib ends a process
    // whose connection breaks.
    void letGoOfTheDisplay()
    {
        if (m_pointer)
            XCloseDisplay(m_pointer);
        m_pointer = nullptr;
    }
    Screen::ProgramWindows windows;

private:
    Screen &m_screen;
    Display *m_pointer;  // a connection of its own, for the clicks
    std::unique_ptr<Process> m_process;
    e2e::Rect m_main{};
};
using Click = Program::Click;

class Commentary : public testing::Test {
protected:
    // One connection to the X server for all the tests: an X server whose
    // last client leaves starts afresh, and refuses connections meanwhile.
    static void SetUpTestSuite()
    {
        shared = std::make_unique<Screen>();
        for (const auto end = Clock::now() + 5s; !shared->ok() && Clock::now() < end;) {
            Screen::pause(50ms);
            shared = std::make_unique<Screen>();
        }
    }
    static void TearDownTestSuite() { shared.reset(); }

    // Without an X server and a sound server the tests fail: they did not run.
    void SetUp() override
    {
        ASSERT_FALSE(environment("DISPLAY").empty()) << "no X server for the tests (DISPLAY is not set)";
        ASSERT_TRUE(shared->ok()) << "cannot open the display " << environment("DISPLAY");
        ASSERT_FALSE(environment("PULSE_SERVER").empty() || environment("RODHEAT_TEST_SINK").empty())
            << "no sound server for the tests (PULSE_SERVER, RODHEAT_TEST_SINK are not set)";
        ASSERT_FALSE(e2e::programPath().empty()) << "RODHEAT_EXE names the program";
        recording = e2e::readRecording();
        ASSERT_GT(recording.size(), e2e::samplesIn(20s)) << "RODHEAT_RECORDING names the recording";
        ASSERT_NO_FATAL_FAILURE(listenTo(environment("PULSE_SERVER"), environment("RODHEAT_TEST_SINK")));
    }

    void listenTo(const std::string &server, const std::string &sink)
    {
        listener.reset();
        listener = std::make_unique<Listener>(server, sink, recording);
        // A fresh recorder hears the sink only after a moment.
        ASSERT_TRUE(listener->waitUntilHeard(Clock::now())) << "nothing comes from the sink's monitor";
        playing.reset();
    }

    void startProgram(const std::map<std::string, std::string> &extra = {})
    {
        program = std::make_unique<Program>(screen, extra);
        ASSERT_TRUE(program->waitUntilShown()) << "the program's window did not appear";
    }

    // The recording is heard from its beginning after the click, and
    // before it nothing but what played already.  Keeps the delay to the
    // first word.
    void expectHeardFromTheBeginning(Click click, const char *what)
    {
        ASSERT_TRUE(listener->waitUntilHeard(click.returned + kHeardWithin + 100ms)) << "the sink's monitor stopped";
        const std::size_t from = listener->indexAt(click.made - kMonitorUncertainty);
        const auto began = listener->findBeginning(from, listener->indexAt(click.returned + kHeardWithin));
        ASSERT_TRUE(began) << what << ": the recording's first word was not heard within "
                           << millisecondsOf(kHeardWithin) << " ms of the click (loudest since: "
                           << listener->peak(from, listener->indexAt(click.returned + kHeardWithin)) << ")";
        if (!playing) {
            EXPECT_LT(listener->peak(from, *began), e2e::kQuiet) << what << ": something was heard before it";
        }
        // It goes on as recorded: the play that was going on is not mixed in.
        const std::size_t later = *began + listener->firstWord() + e2e::samplesIn(300ms);
        const std::size_t speech = std::size_t(
            std::find_if(recording.begin() + std::ptrdiff_t(later - *began), recording.end(),
                         [](std::int16_t s) { return std::abs(int(s)) > e2e::kLoud; })
            - recording.begin());
        ASSERT_TRUE(listener->waitUntilHeard(listener->timeOf(*began) + e2e::durationOf(speech) + 200ms));
        EXPECT_TRUE(listener->find(speech, *began + speech, *began + speech + 1))
            << what << ": after its first word, something other than the recording was heard";
        firstWordDelays.push_back(std::chrono::duration_cast<milliseconds>(
            listener->timeOf(*began + listener->firstWord()) - click.made));
        playing = began;
    }

    // The sound ends soon after the click and stays ended.
    void expectSilenced(Click click, const char *what)
    {
        const auto watchedUntil = click.returned + kSilentWithin + kLongerThanAnyPause;
        ASSERT_TRUE(listener->waitUntilHeard(watchedUntil)) << "the sink's monitor stopped";
        const std::size_t from = listener->indexAt(click.made - kMonitorUncertainty);
        const std::size_t end = listener->endOfSound(from, listener->indexAt(watchedUntil));
        const auto silentAt = end > from ? listener->timeOf(end) : click.made - kMonitorUncertainty;
        EXPECT_LE(silentAt - click.made, kSilentWithin)
            << what << ": sound went on " << millisecondsOf(silentAt - click.made) << " ms after the click";
        if (playing)
            silenceDelays.push_back(std::chrono::duration_cast<milliseconds>(silentAt - click.made));
        playing.reset();
    }

    // Nothing was heard from `since` to `until`.
    void expectSilentBetween(Clock::time_point since, Clock::time_point until, const char *what)
    {
        ASSERT_TRUE(listener->waitUntilHeard(until)) << "the sink's monitor stopped";
        EXPECT_LT(listener->peak(listener->indexAt(since), listener->indexAt(until)), e2e::kQuiet)
            << what << ": sound was heard";
    }

    // The play going on is heard whole and in order to its end, then nothing.
    void expectPlayedToTheEnd(Clock::duration stutters)
    {
        ASSERT_TRUE(playing);
        milliseconds late{};
        const auto wrong = listener->followToEnd(*playing, stutters, late);
        EXPECT_FALSE(wrong) << *wrong;
        if (late > 0ms)
            std::printf("the play stuttered: it ended %lld ms late\n", static_cast<long long>(late.count()));
        playing.reset();
    }

    void expectQuitsWithStatusZero()
    {
        program->click(kClose);
        EXPECT_EQ(program->process().waitForExit(1s), std::optional<int>(0));
    }

    // From the moment the X server had the click; the monitor's timing is
    // good to some 20 ms either way, so a figure may come out below zero.
    void printFigures()
    {
        std::printf("click to the first word: %s; stop to silence: %s\n", medianAndMax(firstWordDelays).c_str(),
                    medianAndMax(silenceDelays).c_str());
    }

    static inline std::unique_ptr<Screen> shared;
    Screen &screen = *shared;
    std::vector<std::int16_t> recording;
    std::unique_ptr<Listener> listener;
    std::unique_ptr<Program> program;
    // Where the play going on began in what was heard.
    std::optional<std::size_t> playing;
    std::vector<milliseconds> firstWordDelays, silenceDelays;
};

TEST_F(Commentary, TheFirstWordIsHeardAsSoonAsItIsClicked)
{
    startProgram();
    for (int play = 0; play < 7; ++play) {
        SCOPED_TRACE("play " + std::to_string(play + 1));
        Screen::pause(300ms);
        const auto silentSince = Clock::now();
        const Click click = program->click(kCommentary);
        expectSilentBetween(silentSince, click.made - kMonitorUncertainty, "before the click");
        ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(click, "play"));
        Screen::pause(700ms);
        ASSERT_NO_FATAL_FAILURE(expectSilenced(program->click(kStop), "stop"));
    }
    // How long the teacher waits, for the record.
    printFigures();
    expectQuitsWithStatusZero();
}

TEST_F(Commentary, ClickedAgainItStartsOverFromTheBeginning)
{
    startProgram();
    expectHeardFromTheBeginning(program->click(kCommentary), "play");
    for (const auto after : {1500ms, 400ms, 3000ms}) {
        Screen::pause(after);
        ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(program->click(kCommentary), "play again"));
    }
    expectSilenced(program->click(kStop), "stop");
}

TEST_F(Commentary, TheStopButtonSilencesItAndDoesNothingWhenItIsSilent)
{
    startProgram();
    expectSilenced(program->click(kStop), "stop with nothing playing");
    expectHeardFromTheBeginning(program->click(kCommentary), "play");
    Screen::pause(1s);
    expectSilenced(program->click(kStop), "stop during the play");
    expectSilenced(program->click(kStop), "stop again");
    EXPECT_TRUE(program->process().running());
}

TEST_F(Commentary, PlaysOnceToItsEndWhileTheRunIsStartedPausedAndReset)
{
    startProgram();
    expectHeardFromTheBeginning(program->click(kCommentary), "play");
    program->click(kStart);
    EXPECT_TRUE(screen.waitFor([&] { return program->at(kUpperBarStart) == kRed; }, 3s)) << "the run did not start";
    Screen::pause(2s);
    program->click(kPause);
    Screen::pause(1s);
    program->click(kReset);
    Screen::pause(1s);
    program->click(kStart);
    expectPlayedToTheEnd(0ms);
    EXPECT_TRUE(program->process().running());
    expectQuitsWithStatusZero();
}

// One cycle: a play, perhaps restarted while it plays, then a stop.
struct Cycle {
    std::vector<milliseconds> restartsAfter;  // how long it plays before each restart
    milliseconds stopAfter;                   // and before the stop
};

const Cycle kCycles[] = {
    {{}, 1000ms},        {{}, 300ms},         {{800ms}, 700ms},   {{}, 2500ms},         {{400ms, 1200ms}, 600ms},
    {{}, 150ms},         {{1500ms}, 1000ms},  {{}, 800ms},        {{600ms, 600ms}, 500ms}, {{}, 1200ms},
    {{200ms}, 200ms},    {{}, 50ms},          {{100ms}, 900ms},   {{}, 2000ms},         {{300ms, 300ms}, 300ms},
    {{}, 400ms},         {{2000ms}, 100ms},   {{}, 600ms},        {{50ms}, 1500ms},     {{}, 1000ms},
};

TEST_F(Commentary, TwentyCyclesOfPlayPlayAgainAndStopAreEachHeardAndSilenced)
{
    startProgram();
    for (std::size_t cycle = 0; cycle < std::size(kCycles); ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle + 1));
        const auto silentSince = Clock::now();
        const Click click = program->click(kCommentary);
        expectSilentBetween(silentSince, click.made - kMonitorUncertainty, "before the play");
        ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(click, "play"));
        for (const auto after : kCycles[cycle].restartsAfter) {
            Screen::pause(after);
            ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(program->click(kCommentary), "play again"));
        }
        Screen::pause(kCycles[cycle].stopAfter);
        ASSERT_NO_FATAL_FAILURE(expectSilenced(program->click(kStop), "stop"));
    }
    printFigures();
    expectQuitsWithStatusZero();
}

TEST_F(Commentary, QuittingDuringAPlayEndsTheProgramAndTheSound)
{
    startProgram();
    expectHeardFromTheBeginning(program->click(kCommentary), "play");
    Screen::pause(700ms);
    const Click click = program->click(kClose);
    EXPECT_EQ(program->process().waitForExit(1s), std::optional<int>(0));
    expectSilenced(click, "quit");
}

// Two processes that keep both cores busy for as long as they live.
class BusyCores {
public:
    BusyCores()
    {
        for (pid_t &pid : m_pids) {
            pid = fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
        }
    }
    ~BusyCores()
    {
        for (const pid_t pid : m_pids) {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    }
    BusyCores(const BusyCores &) = delete;
    BusyCores &operator=(const BusyCores &) = delete;

private:
    pid_t m_pids[2] = {-1, -1};
};

TEST_F(Commentary, PlaysWholeAndInOrderWhileOtherProgramsKeepBothCoresBusy)
{
    startProgram();
    const BusyCores busy;
    Screen::pause(500ms);
    expectHeardFromTheBeginning(program->click(kCommentary), "play");
    expectPlayedToTheEnd(0ms);
    EXPECT_TRUE(program->process().running());
}

// The sound server, the test's own, killed in the middle of a play and
// started again after a while: the program lives on, silent, and the next
// click after the server is back is heard.
TEST_F(Commentary, ThePlayAfterTheSoundServerCameBackIsHeard)
{
    e2e::SoundServer server;
    ASSERT_TRUE(server.start()) << "the test's own PulseAudio did not start";
    startProgram({{"PULSE_SERVER", server.address()}});
    ASSERT_NO_FATAL_FAILURE(listenTo(server.address(), e2e::SoundServer::sink));
    for (const auto outage : {300ms, 1000ms, 2000ms}) {
        SCOPED_TRACE("an outage of " + std::to_string(outage.count()) + " ms");
        ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(program->click(kCommentary), "play"));
        Screen::pause(1s);
        listener.reset();
        server.kill();
        Screen::pause(outage / 2);
        program->click(kCommentary);  // silent: nothing to play to
        Screen::pause(outage / 2);
        ASSERT_TRUE(server.start()) << "the test's own PulseAudio did not start again";
        ASSERT_NO_FATAL_FAILURE(listenTo(server.address(), e2e::SoundServer::sink));
        EXPECT_TRUE(program->process().running());
    }
    ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(program->click(kCommentary), "play"));
    expectSilenced(program->click(kStop), "stop");
    printFigures();
    expectQuitsWithStatusZero();
}

// The display, a private Xvfb, killed in the middle of a play: the program
// ends within two seconds, by itself and not by a signal.
TEST_F(Commentary, ThePlayDoesNotCrashTheProgramWhenTheDisplayGoes)
{
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE("time " + std::to_string(time));
        e2e::XServer xServer(110);
        ASSERT_TRUE(xServer.start()) << "the test's own Xvfb did not start";
        // The pointer tool clicks on the display DISPLAY names.
        const struct DisplayNamed {
            explicit DisplayNamed(const std::string &name)
                : m_before(environment("DISPLAY"))
            {
                setenv("DISPLAY", name.c_str(), 1);
            }
            ~DisplayNamed() { setenv("DISPLAY", m_before.c_str(), 1); }
            std::string m_before;
        } named(xServer.name());
        auto privateScreen = std::make_unique<Screen>();
        ASSERT_TRUE(privateScreen->ok());
        Program onPrivateScreen(*privateScreen, {{"DISPLAY", xServer.name()}});
        ASSERT_TRUE(onPrivateScreen.waitUntilShown()) << "the program's window did not appear";
        ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(onPrivateScreen.click(kCommentary), "play"));
        Screen::pause(std::chrono::milliseconds(200 * time));
        onPrivateScreen.letGoOfTheDisplay();
        privateScreen.reset();
        xServer.kill();
        const auto status = onPrivateScreen.process().waitForExit(2s);
        ASSERT_TRUE(status) << "the program still runs 2 s after its display went";
        EXPECT_GE(*status, 0) << "the program ended by signal " << -*status;
    }
}

// A sound server that takes connections and never answers, as a hung one.
class SilentSoundServer {
public:
    SilentSoundServer()
    {
        char folder[] = "/tmp/rodheat-silent-server.XXXXXX";
        if (!mkdtemp(folder))
            throw std::runtime_error("mkdtemp failed");
        m_folder = folder;
        m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = m_folder + "/native";
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || listen(m_socket, 16) != 0)
            throw std::runtime_error("cannot listen on " + path);
    }
    ~SilentSoundServer()
    {
        close(m_socket);
        unlink((m_folder + "/native").c_str());
        rmdir(m_folder.c_str());
    }
    SilentSoundServer(const SilentSoundServer &) = delete;
    SilentSoundServer &operator=(const SilentSoundServer &) = delete;

    std::string address() const { return "unix:" + m_folder + "/native"; }

private:
    std::string m_folder;
    int m_socket = -1;
};

struct BrokenSound {
    const char *name;
    bool hungServer;  // else no server at all
};

class WithoutSound : public Commentary, public testing::WithParamInterface<BrokenSound> {};

TEST_P(WithoutSound, TheButtonsDoNothingAndTheRunGoesOn)
{
    std::unique_ptr<SilentSoundServer> hung;
    if (GetParam().hungServer)
        hung = std::make_unique<SilentSoundServer>();
    startProgram({{"PULSE_SERVER", hung ? hung->address() : "unix:/nonexistent/socket"}});
    const std::set<unsigned long> ownWindows{program->windows.backdrop, program->windows.main};
    const auto silentSince = Clock::now();
    for (int i = 0; i < 2; ++i) {
        program->click(kCommentary);
        Screen::pause(300ms);
        program->click(kCommentary);
        Screen::pause(1200ms);  // long enough for a hung connection to be given up
        program->click(kStop);
        Screen::pause(300ms);
    }
    program->click(kCommentary);
    program->click(kStart);
    EXPECT_TRUE(screen.waitFor([&] { return program->at(kUpperBarStart) == kRed; }, 3s)) << "the run did not start";
    Screen::pause(500ms);
    // Nothing reached the tests' sound server either.
    expectSilentBetween(silentSince, Clock::now(), "without a sound server");
    EXPECT_TRUE(program->process().running());
    const auto windows = screen.windowsOf(program->process().pid());
    EXPECT_EQ(std::set<unsigned long>(windows.begin(), windows.end()), ownWindows)
        << "a window other than the program's two appeared";
    expectQuitsWithStatusZero();
}

const BrokenSound kBrokenSounds[] = {
    {"no_sound_server", false},
    {"sound_server_that_never_answers", true},
};

INSTANTIATE_TEST_SUITE_P(Servers, WithoutSound, testing::ValuesIn(kBrokenSounds),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
