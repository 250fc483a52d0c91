// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Listener.h"
#include "Program.h"
#include "Servers.h"

namespace {

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::Listener;
using e2e::Screen;
using std::chrono::milliseconds;

using e2e::kClose;
using e2e::kCommentary;
using e2e::kPause;
using e2e::kRed;
using e2e::kReset;
using e2e::kStart;
using e2e::kStopCommentary;
using e2e::kUpperBarStart;
using e2e::Point;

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

// The teacher's clicks, through the XTEST extension straight from here, so
// that the moment the X server has a click is known to a millisecond:
// between `made` and `returned`.  A button acts when it is released, and a
// click is timed from that.
struct Click {
    Clock::time_point made, returned;
};

class Pointer {
public:
    explicit Pointer(const std::string &display)
        : m_display(XOpenDisplay(display.c_str()))
    {
    }
    ~Pointer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Pointer(const Pointer &) = delete;
    Pointer &operator=(const Pointer &) = delete;

    bool ok() const { return m_display; }

    // `held`: how long the button is down, as a hand holds it; pressed and
    // released at once, as by a key or a screen reader, when zero.
    Click click(const e2e::Program &program, Point point, milliseconds held = 0ms)
    {
        const auto [x, y] = program.onScreen(point);
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XSync(m_display, False);
        if (held > 0ms)
            Screen::pause(held);
        const auto made = Clock::now();
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
        return {made, Clock::now()};
    }

private:
    Display *m_display;
};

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

    // Without an X server and a sound server the tests cannot run, and
    // say so: CTest reports them skipped, the test command failed.
    void SetUp() override
    {
        if (environment("DISPLAY").empty())
            E2E_CANNOT_RUN("no X server (DISPLAY is not set)");
        if (environment("PULSE_SERVER").empty() || environment("RODHEAT_TEST_SINK").empty())
            E2E_CANNOT_RUN("no sound server for the tests (PULSE_SERVER, RODHEAT_TEST_SINK are not set)");
        ASSERT_TRUE(shared->ok()) << "cannot open the display " << environment("DISPLAY");
        ASSERT_FALSE(e2e::programPath().empty()) << "RODHEAT_EXE names the program";
        recording = e2e::readRecording();
        ASSERT_GT(recording.size(), e2e::samplesIn(20s)) << "RODHEAT_RECORDING names the recording";
        pointer = std::make_unique<Pointer>(shared->name());
        ASSERT_TRUE(pointer->ok());
        ASSERT_NO_FATAL_FAILURE(listenTo(environment("PULSE_SERVER"), environment("RODHEAT_TEST_SINK")));
    }

    void listenTo(const std::string &server, const std::string &sink, milliseconds pieces = 10ms)
    {
        listener.reset();
        listener = std::make_unique<Listener>(server, sink, recording, pieces);
        // A fresh recorder hears the sink only after a moment.
        ASSERT_TRUE(listener->waitUntilHeard(Clock::now())) << "nothing comes from the sink's monitor";
        playing.reset();
    }

    void startProgram(const e2e::Environment &extra = {})
    {
        e2e::Environment environment = e2e::czechOnX11();
        environment.insert(extra.begin(), extra.end());
        program = std::make_unique<e2e::Program>(screen, environment);
        ASSERT_EQ(program->failure(), "");
    }

    Click click(Point point, milliseconds held = 0ms) { return pointer->click(*program, point, held); }

    // The recording is heard from its beginning after the click, and
    // before it nothing but what played already.  Keeps the delay to the
    // first word.  `gaps`: how late, all together, the speech after the
    // first word may come where the sound server itself may leave a gap;
    // a gap is printed.
    void expectHeardFromTheBeginning(const Click &click, const char *what, Clock::duration gaps = 0ms)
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
        ASSERT_TRUE(listener->waitUntilHeard(listener->timeOf(*began) + e2e::durationOf(speech) + gaps + 200ms));
        const std::size_t expected = *began + speech;
        const auto found = listener->findPast(speech, expected, expected + 1 + e2e::samplesIn(gaps));
        EXPECT_TRUE(found) << what << ": after its first word, something other than the recording was heard"
                           << whereElse(speech, expected, *began);
        if (found && *found > expected + e2e::samplesIn(1ms))
            std::printf("%s: after its first word the sound came %lld ms late\n", what,
                        millisecondsOf(e2e::durationOf(*found - expected)));
        firstWordDelays.push_back(std::chrono::duration_cast<milliseconds>(
            listener->timeOf(*began + listener->firstWord()) - click.made));
        playing = began;
    }

    // Where else near its place the speech after the first word was heard:
    // earlier means samples were lost on the way to the recorder or in the
    // server, later a gap longer than allowed.
    std::string whereElse(std::size_t speech, std::size_t expected, std::size_t began) const
    {
        const std::size_t around = e2e::samplesIn(500ms);
        const std::size_t from = std::max(began, expected > around ? expected - around : 0);
        listener->waitUntilHeard(listener->timeOf(expected) + 600ms);
        const auto found = listener->findPast(speech, from, expected + around);
        if (!found)
            return " (not heard within 500 ms of its place either)";
        const auto offset = millisecondsOf(e2e::durationOf(*found > expected ? *found - expected : expected - *found));
        return " (heard " + std::to_string(offset) + (*found > expected ? " ms late)" : " ms early)");
    }

    // The sound ends soon after the click and stays ended.
    void expectSilenced(const Click &click, const char *what)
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

    // The play going on is heard whole and in order to its end, then
    // nothing; `gaps`: how much silence, all together, may fall into it.
    void expectPlayedToTheEnd(Clock::duration gaps)
    {
        ASSERT_TRUE(playing);
        milliseconds late{};
        const auto wrong = listener->followToEnd(*playing, gaps, late);
        EXPECT_FALSE(wrong) << *wrong;
        if (late > 0ms)
            std::printf("the play stuttered: it ended %lld ms late\n", static_cast<long long>(late.count()));
        playing.reset();
    }

    void expectQuitsWithStatusZero()
    {
        click(kClose);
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
    std::unique_ptr<Pointer> pointer;
    std::unique_ptr<e2e::Program> program;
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
        const Click played = click(kCommentary);
        expectSilentBetween(silentSince, played.made - kMonitorUncertainty, "before the click");
        ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(played, "play"));
        Screen::pause(700ms);
        ASSERT_NO_FATAL_FAILURE(expectSilenced(click(kStopCommentary), "stop"));
    }
    // How long the teacher waits, for the record.
    printFigures();
    expectQuitsWithStatusZero();
}

TEST_F(Commentary, ClickedAgainItStartsOverFromTheBeginning)
{
    startProgram();
    expectHeardFromTheBeginning(click(kCommentary), "play");
    for (const auto after : {1500ms, 400ms, 3000ms}) {
        Screen::pause(after);
        ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(click(kCommentary), "play again"));
    }
    expectSilenced(click(kStopCommentary), "stop");
}

TEST_F(Commentary, TheStopButtonSilencesItAndDoesNothingWhenItIsSilent)
{
    startProgram();
    expectSilenced(click(kStopCommentary), "stop with nothing playing");
    expectHeardFromTheBeginning(click(kCommentary), "play");
    Screen::pause(1s);
    expectSilenced(click(kStopCommentary), "stop during the play");
    expectSilenced(click(kStopCommentary), "stop again");
    EXPECT_TRUE(program->process().running());
}

TEST_F(Commentary, PlaysOnceToItsEndWhileTheRunIsStartedPausedAndReset)
{
    startProgram();
    expectHeardFromTheBeginning(click(kCommentary), "play");
    click(kStart);
    EXPECT_TRUE(program->waitForColour(kUpperBarStart, kRed, 3s)) << "the run did not start";
    Screen::pause(2s);
    click(kPause);
    Screen::pause(1s);
    click(kReset);
    Screen::pause(1s);
    click(kStart);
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
        const Click played = click(kCommentary);
        expectSilentBetween(silentSince, played.made - kMonitorUncertainty, "before the play");
        ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(played, "play"));
        for (const auto after : kCycles[cycle].restartsAfter) {
            Screen::pause(after);
            ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(click(kCommentary), "play again"));
        }
        Screen::pause(kCycles[cycle].stopAfter);
        ASSERT_NO_FATAL_FAILURE(expectSilenced(click(kStopCommentary), "stop"));
    }
    printFigures();
    expectQuitsWithStatusZero();
}

TEST_F(Commentary, QuittingDuringAPlayEndsTheProgramAndTheSound)
{
    startProgram();
    expectHeardFromTheBeginning(click(kCommentary), "play");
    Screen::pause(700ms);
    const Click quit = click(kClose);
    EXPECT_EQ(program->process().waitForExit(1s), std::optional<int>(0));
    expectSilenced(quit, "quit");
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
    expectHeardFromTheBeginning(click(kCommentary), "play");
    // Every moment of it, in order; the program keeps two seconds queued in
    // the sound server, but the server itself, starved of the cores, may
    // leave a gap, which is printed.
    expectPlayedToTheEnd(500ms);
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
        ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(click(kCommentary), "play"));
        Screen::pause(1s);
        listener.reset();
        server.kill();
        Screen::pause(outage / 2);
        click(kCommentary);  // silent: nothing to play to
        Screen::pause(outage / 2);
        ASSERT_TRUE(server.start()) << "the test's own PulseAudio did not start again";
        ASSERT_NO_FATAL_FAILURE(listenTo(server.address(), e2e::SoundServer::sink));
        EXPECT_TRUE(program->process().running());
    }
    ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(click(kCommentary), "play"));
    expectSilenced(click(kStopCommentary), "stop");
    printFigures();
    expectQuitsWithStatusZero();
}

// Today's desktops play through PipeWire's pulse server, which runs its
// graph at the latency its clients ask for: the program alone on it, and
// the test listening in pieces of PipeWire's own default cycle so that it
// does not shorten the cycle for the program, twenty plays are heard at
// once and stopped at once.  Clicked by hand, the button is down for a
// moment before it acts, and the program wakes the server meanwhile;
// clicked at once, as by the teacher's key, the server starts from its
// own cycle.
struct ClickKind {
    const char *name;
    milliseconds held;
};

class CommentaryOnPipeWire : public Commentary, public testing::WithParamInterface<ClickKind> {};

TEST_P(CommentaryOnPipeWire, TwentyPlaysAreHeardAtOnceAndStoppedAtOnce)
{
    e2e::PipeWireServer server;
    ASSERT_TRUE(server.start()) << "the test's own PipeWire did not start";
    startProgram({{"PULSE_SERVER", server.address()}});
    ASSERT_NO_FATAL_FAILURE(listenTo(server.address(), e2e::PipeWireServer::sink, e2e::PipeWireServer::cycle));
    for (int play = 0; play < 20; ++play) {
        SCOPED_TRACE("play " + std::to_string(play + 1));
        // The test's waits end as a piece of the recorder's arrives, once a
        // cycle: each click comes a twentieth of a cycle later than the
        // last, so the twenty meet the cycle at every moment of it, as a
        // teacher's clicks do, and not at one moment alone.
        Screen::pause(400ms + milliseconds(play * e2e::PipeWireServer::cycle.count() / 20));
        // On a busy machine PipeWire misses a cycle now and then: it may
        // leave a gap of a cycle or two, as the server starved of the cores
        // does above.
        ASSERT_NO_FATAL_FAILURE(expectHeardFromTheBeginning(click(kCommentary, GetParam().held), "play", 100ms));
        Screen::pause(600ms);
        ASSERT_NO_FATAL_FAILURE(expectSilenced(click(kStopCommentary, GetParam().held), "stop"));
    }
    std::printf("on PipeWire, %s: ", GetParam().name);
    printFigures();
    expectQuitsWithStatusZero();
}

INSTANTIATE_TEST_SUITE_P(Clicked, CommentaryOnPipeWire,
                         testing::Values(ClickKind{"clicked by hand (held 80 ms)", 80ms},
                                         ClickKind{"clicked at once", 0ms}),
                         [](const testing::TestParamInfo<ClickKind> &info) {
                             return info.param.held > 0ms ? "ByHand" : "AtOnce";
                         });

// The display, a private Xvfb, killed in the middle of a play: the program
// ends within two seconds, by itself and not by a signal.
TEST_F(Commentary, ThePlayDoesNotCrashTheProgramWhenTheDisplayGoes)
{
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE("time " + std::to_string(time));
        e2e::XServer xServer(110);
        ASSERT_TRUE(xServer.start()) << "the test's own Xvfb did not start";
        auto privateScreen = std::make_unique<Screen>(xServer.name());
        auto privatePointer = std::make_unique<Pointer>(xServer.name());
        ASSERT_TRUE(privateScreen->ok() && privatePointer->ok());
        e2e::Environment settings = e2e::czechOnX11();
        settings["DISPLAY"] = xServer.name();
        // Qt ends the program with exit() when its display goes, and
        // fontconfig's caches are then left behind; under the leak checker
        // that alone would end it by a signal.  What is left at such an
        // exit is not what this scenario is about.
        if (!environment("ASAN_OPTIONS").empty())
            settings["ASAN_OPTIONS"] = environment("ASAN_OPTIONS") + ":detect_leaks=0";
        e2e::Program onPrivateScreen(*privateScreen, settings);
        ASSERT_EQ(onPrivateScreen.failure(), "");
        ASSERT_NO_FATAL_FAILURE(
            expectHeardFromTheBeginning(privatePointer->click(onPrivateScreen, kCommentary), "play"));
        Screen::pause(std::chrono::milliseconds(200 * time));
        // Xlib ends a process whose connection breaks: let go of it first.
        privatePointer.reset();
        privateScreen.reset();
        xServer.kill();
        const auto status = onPrivateScreen.process().waitForExit(2s);
        ASSERT_TRUE(status) << "the program still runs 2 s after its display went";
        EXPECT_GE(*status, 0) << "the program ended by signal " << -*status;
    }
}

struct BrokenSound {
    const char *name;
    bool hungServer;  // else no server at all
};

class WithoutSound : public Commentary, public testing::WithParamInterface<BrokenSound> {};

TEST_P(WithoutSound, TheButtonsDoNothingAndTheRunGoesOn)
{
    std::unique_ptr<e2e::HungSoundServer> hung;
    if (GetParam().hungServer)
        hung = std::make_unique<e2e::HungSoundServer>();
    startProgram({{"PULSE_SERVER", hung ? hung->address() : "unix:/nonexistent/socket"}});
    const auto windowsOfTheProgram = [&] {
        const auto list = screen.windowsOf(program->process().pid());
        return std::set<unsigned long>(list.begin(), list.end());
    };
    const auto ownWindows = windowsOfTheProgram();
    const auto silentSince = Clock::now();
    for (int i = 0; i < 2; ++i) {
        click(kCommentary);
        Screen::pause(300ms);
        click(kCommentary);
        Screen::pause(1200ms);  // long enough for a hung connection to be given up
        click(kStopCommentary);
        Screen::pause(300ms);
    }
    click(kCommentary);
    click(kStart);
    EXPECT_TRUE(program->waitForColour(kUpperBarStart, kRed, 3s)) << "the run did not start";
    Screen::pause(500ms);
    // Nothing reached the tests' sound server either.
    expectSilentBetween(silentSince, Clock::now(), "without a sound server");
    EXPECT_TRUE(program->process().running());
    EXPECT_EQ(windowsOfTheProgram(), ownWindows) << "a window of the program's appeared or went";
    expectQuitsWithStatusZero();
}

const BrokenSound kBrokenSounds[] = {
    {"no_sound_server", false},
    {"sound_server_that_never_answers", true},
};

INSTANTIATE_TEST_SUITE_P(Servers, WithoutSound, testing::ValuesIn(kBrokenSounds),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
