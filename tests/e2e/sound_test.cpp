// The commentary as a class hears it: the real program under X, playing
// through a sound server whose only output is a null sink, and the test
// listening to that sink's monitor.  Every play is to be heard from the
// recording's beginning within half a second of the click, every stop to
// bring silence within a third of a second that lasts until the next play,
// however often the teacher plays, restarts and stops it; quitting during
// playback silences it; without a sound server, or with one that never
// answers, the buttons do nothing at all and the animation goes on.
//
// The sound server hands the program's samples on unchanged (the null sink
// runs at the recording's rate), so what is heard after a click can be
// matched sample for sample against the recording itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Desktop.h"

namespace {

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::Process;
using e2e::Rgb;
using e2e::Screen;

constexpr int kRate = 44100;
// A sample this far from zero is speech; the recording's speech peaks
// around 20000.
constexpr int kLoud = 1000;
// Silence: nothing this far from zero.  The null sink gives exact zeros
// when nothing plays.
constexpr int kQuiet = 64;
// The recording's pauses between words are all shorter than this, so
// silence this long after a stop means the sound has ended.
constexpr auto kLongerThanAnyPause = 900ms;

constexpr auto kHeardWithin = 500ms;
// On a heavily loaded machine the sound server may let a play stutter: a
// gap of some tens of milliseconds, after which it goes on where it was.
// This much, all together, is taken for a stutter.
constexpr auto kStutters = 500ms;
const std::size_t kStutterSlack = std::size_t(kStutters.count()) * kRate / 1000;
constexpr auto kSilentWithin = std::chrono::milliseconds(1000 / 3);

const Rgb kCream{0xF7, 0xF7, 0xEF};
const Rgb kRed{0xFF, 0, 0};

std::size_t samplesIn(Clock::duration duration)
{
    return std::size_t(std::chrono::duration_cast<std::chrono::microseconds>(duration).count() * kRate / 1000000);
}

std::int16_t sampleAt(const char *bytes)
{
    return std::int16_t(std::uint16_t(std::uint8_t(bytes[0])) | std::uint16_t(std::uint8_t(bytes[1])) << 8);
}

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// The samples of the recording, from the WAV file named by
// $RODHEAT_RECORDING (the one compiled into the program).
std::vector<std::int16_t> readRecording()
{
    std::ifstream file(environment("RODHEAT_RECORDING"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<std::int16_t> samples;
    // The canonical layout: 44 bytes of header, then 16-bit little-endian samples.
    if (bytes.size() <= 44 || bytes.compare(36, 4, "data") != 0)
        return samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(sampleAt(&bytes[i]));
    return samples;
}

// Everything the sink plays, as recorded from its monitor by `parec`, each
// piece stamped with the time it was read.
class SinkMonitor {
public:
    explicit SinkMonitor(const std::string &sink)
    {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        const std::string device = sink + ".monitor";
        m_pid = fork();
        if (m_pid < 0)
            throw std::runtime_error("fork failed");
        if (m_pid == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            execlp("parec", "parec", "-d", device.c_str(), "--raw", "--format=s16le", "--rate=44100",
                   "--channels=1", "--latency-msec=10", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        m_pipe = pipeEnds[0];
        m_reader = std::thread([this] { read(); });
    }

    ~SinkMonitor()
    {
        kill(m_pid, SIGTERM);
        m_reader.join();
        close(m_pipe);
        waitpid(m_pid, nullptr, 0);
    }

    SinkMonitor(const SinkMonitor &) = delete;
    SinkMonitor &operator=(const SinkMonitor &) = delete;

    // Waits until what the sink played up to `time` has been read.
    bool waitUntilHeard(Clock::time_point time) const
    {
        const auto end = std::max(time, Clock::now()) + 5s;
        while (Clock::now() < end) {
            {
                std::lock_guard lock(m_mutex);
                if (!m_pieces.empty() && m_pieces.back().read >= time)
                    return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // Waits until `count` samples have been read.
    bool waitUntilRead(std::size_t count, Clock::duration timeout) const
    {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            {
                std::lock_guard lock(m_mutex);
                if (m_samples.size() >= count)
                    return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // The index of the first sample played at or after `time`.
    std::size_t indexAt(Clock::time_point time) const
    {
        std::lock_guard lock(m_mutex);
        const auto piece = std::lower_bound(m_pieces.begin(), m_pieces.end(), time,
                                            [](const Piece &p, Clock::time_point t) { return p.read < t; });
        if (piece == m_pieces.end())
            return m_samples.size();
        const std::size_t before = samplesIn(piece->read - time);
        return piece->end > piece->begin + before ? piece->end - before : piece->begin;
    }

    // When a sample was played: the last of its piece when the piece was read.
    Clock::time_point timeOf(std::size_t index) const
    {
        std::lock_guard lock(m_mutex);
        const auto piece = std::upper_bound(m_pieces.begin(), m_pieces.end(), index,
                                            [](std::size_t i, const Piece &p) { return i < p.end; });
        if (piece == m_pieces.end())
            return Clock::now();
        return piece->read - std::chrono::microseconds(std::int64_t(piece->end - 1 - index) * 1000000 / kRate);
    }

    std::vector<std::int16_t> samples(std::size_t from, std::size_t to) const
    {
        std::lock_guard lock(m_mutex);
        to = std::min(to, m_samples.size());
        from = std::min(from, to);
        return {m_samples.begin() + std::ptrdiff_t(from), m_samples.begin() + std::ptrdiff_t(to)};
    }

private:
    struct Piece {
        std::size_t begin, end;  // sample indices
        Clock::time_point read;
    };

    void read()
    {
        char buffer[4096];
        std::string pending;  // an odd byte waiting for its partner
        for (;;) {
            const ssize_t count = ::read(m_pipe, buffer, sizeof buffer);
            if (count <= 0)
                return;
            const auto now = Clock::now();
            pending.append(buffer, std::size_t(count));
            const std::size_t whole = pending.size() / 2;
            std::lock_guard lock(m_mutex);
            const std::size_t begin = m_samples.size();
            for (std::size_t i = 0; i < whole; ++i)
                m_samples.push_back(sampleAt(&pending[2 * i]));
            pending.erase(0, 2 * whole);
            if (whole)
                m_pieces.push_back({begin, m_samples.size(), now});
        }
    }

    pid_t m_pid = -1;
    int m_pipe = -1;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::vector<std::int16_t> m_samples;
    std::vector<Piece> m_pieces;
};

int peak(const std::vector<std::int16_t> &samples, std::size_t from, std::size_t to)
{
    int result = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        result = std::max(result, std::abs(int(samples[i])));
    return result;
}

// How alike two stretches of sound are, loudness aside: 1 for the same.
double likeness(const std::int16_t *a, const std::int16_t *b, std::size_t count)
{
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < count; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

class Sound : public testing::Test {
protected:
    // One connection to the X server for all the tests: an X server whose
    // last client leaves starts afresh, and refuses connections meanwhile.
    static void SetUpTestSuite()
    {
        shared = std::make_unique<Screen>();
        if (!std::getenv("DISPLAY"))
            return;
        // ... as it may just be doing, after the tests before these.
        for (const auto end = Clock::now() + 5s; !shared->ok() && Clock::now() < end;) {
            Screen::pause(50ms);
            shared = std::make_unique<Screen>();
        }
    }
    static void TearDownTestSuite() { shared.reset(); }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        if (!std::getenv("PULSE_SERVER") || !std::getenv("RODHEAT_TEST_SINK"))
            GTEST_SKIP() << "no sound server for the tests (PULSE_SERVER, RODHEAT_TEST_SINK are not set)";
        ASSERT_TRUE(screen.ok()) << "cannot open the display";
        ASSERT_FALSE(e2e::programPath().empty()) << "RODHEAT_EXE names the program";
        recording = readRecording();
        ASSERT_GT(recording.size(), samplesIn(30s)) << "RODHEAT_RECORDING names the recording";
        // Where the first word starts: the recording opens with a moment of
        // silence, so a play is heard from this sample on.
        recordingOnset = std::size_t(std::find_if(recording.begin(), recording.end(),
                                                  [](std::int16_t s) { return std::abs(int(s)) > kLoud; })
                                     - recording.begin());
        ASSERT_LT(recordingOnset, samplesIn(300ms));

        monitor = std::make_unique<SinkMonitor>(environment("RODHEAT_TEST_SINK"));
        ASSERT_TRUE(monitor->waitUntilHeard(Clock::now())) << "nothing comes from the sink's monitor";
    }

    void startProgram(const std::map<std::string, std::string> &extra = {})
    {
        std::map<std::string, std::string> environment{{"LANG", "cs_CZ.UTF-8"}, {"QT_QPA_PLATFORM", "xcb"}};
        for (const auto &[name, value] : extra)
            environment[name] = value;
        program = std::make_unique<Process>(e2e::programPath(), environment);
        const auto found = screen.waitForProgram(program->pid(), 15s);
        ASSERT_TRUE(found) << "the program's windows did not appear";
        windows = *found;
        main = screen.geometry(windows.main);
        ASSERT_TRUE(screen.waitFor([&] { return at(400, 430) == kCream; }, 5s)) << "the window was not painted";
    }

    Rgb at(int x, int y) const { return screen.pixel(main.x + x, main.y + y); }

    // Clicks a point of the main window; when the click was made, and when
    // the pointer tool returned.  The pointer is first put next to the
    // point: a synchronous move to where the pointer already is waits
    // (some 15 s) for a movement that never comes.
    struct Click {
        Clock::time_point made, returned;
    };
    Click clickAt(int x, int y)
    {
        const std::pair<int, int> beside{main.x + x - 1, main.y + y};
        screen.moveTo(beside == pointer ? beside.first + 2 : beside.first, beside.second);
        const auto made = Clock::now();
        screen.click(main.x + x, main.y + y);
        pointer = {main.x + x, main.y + y};
        return {made, Clock::now()};
    }
    Click play() { return clickAt(704 + 47, 24 + 13); }
    Click stop() { return clickAt(704 + 12, 64 + 13); }
    Click closeGlyph() { return clickAt(797, 13); }

    // Where in what was heard the recording starts again after a click: its
    // first word within half a second of the click, after the quiet it opens
    // with, and followed by its next fraction of a second sample for sample.
    // The index of the recording's first sample in what was heard, or nothing.
    std::optional<std::size_t> beginningAfter(Click click, std::string &why) const
    {
        const auto lead = samplesIn(150ms), gap = samplesIn(30ms), span = samplesIn(150ms);
        const auto slack = samplesIn(1ms);
        if (!monitor->waitUntilHeard(click.returned + kHeardWithin + 400ms)) {
            why = "the sink's monitor stopped";
            return std::nullopt;
        }
        const std::size_t first = monitor->indexAt(click.made - 200ms);
        const std::size_t from = monitor->indexAt(click.made) - first;
        const std::size_t to = monitor->indexAt(click.returned + kHeardWithin) - first;
        const auto heard = monitor->samples(first, first + to + span + slack);
        // quietSince[j]: one past the last sample before j that was not quiet
        std::vector<std::size_t> quietSince(heard.size() + 1, 0);
        for (std::size_t j = 0; j < heard.size(); ++j)
            quietSince[j + 1] = std::abs(int(heard[j])) >= kQuiet ? j + 1 : quietSince[j];
        double bestLikeness = 0;
        for (std::size_t i = std::max(from, lead); i < to && i < heard.size(); ++i) {
            // A word after a moment of quiet, as the recording opens: its first?
            if (std::abs(int(heard[i])) <= kLoud || quietSince[i - gap] > i - lead || first + i < recordingOnset)
                continue;
            // Where it is most like the recording's beginning, a sample or
            // so either way; speech is alike to itself a little shifted.
            double likest = 0;
            std::size_t likestAt = 0;
            for (std::size_t here = i - slack; here <= i + slack && here - gap + span <= heard.size(); ++here) {
                const double alike = likeness(&heard[here - gap], &recording[recordingOnset - gap], span);
                if (alike > likest) {
                    likest = alike;
                    likestAt = here;
                }
            }
            if (likest > 0.9)
                return first + likestAt - recordingOnset;
            bestLikeness = std::max(bestLikeness, likest);
        }
        why = "peak " + std::to_string(peak(heard, from, to)) + " after the click, likeness "
              + std::to_string(bestLikeness) + " to the recording's beginning";
        return std::nullopt;
    }

    // The first sample from `from` to `to` that is neither quiet nor the
    // play that was heard last going on (perhaps fading, perhaps a little
    // late after a stutter): sound that should not be there, such as a
    // piece of an earlier play.
    std::optional<std::size_t> strayBetween(std::size_t from, std::size_t to) const
    {
        const auto heard = monitor->samples(from, to);
        std::size_t late = 0;  // how far the play has fallen behind, in samples
        const auto goesOn = [&](std::size_t j) {
            const std::size_t k = from + j - *playingFrom;  // where in the recording, without stutters
            if (k < late || k - late >= recording.size())
                return false;
            const int level = heard[j], played = recording[k - late];
            return level * played > 0 && std::abs(level) <= std::abs(played) + kQuiet;
        };
        for (std::size_t j = 0; j < heard.size(); ++j) {
            if (std::abs(int(heard[j])) < kQuiet)
                continue;
            if (!playingFrom || from + j < *playingFrom)
                return from + j;
            if (goesOn(j))
                continue;
            // After a stutter: the recording a little further back?
            const std::size_t k = from + j - *playingFrom, match = std::min<std::size_t>(32, heard.size() - j);
            const auto pattern = heard.begin() + std::ptrdiff_t(j);
            const auto first = recording.begin() + std::ptrdiff_t(k > late + kStutterSlack ? k - kStutterSlack : 0);
            const auto last = recording.begin() + std::ptrdiff_t(std::min(k - late + match, recording.size()));
            const auto found = std::find_end(first, last, pattern, pattern + std::ptrdiff_t(match));
            if (found == last)
                return from + j;
            late = k - std::size_t(found - recording.begin());
        }
        return std::nullopt;
    }

    static long long millisecondsBetween(Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    }

    // Asserts the recording is heard from its beginning within half a
    // second of the click, and that before it nothing else was heard but
    // the play it replaces; records how long it took.
    void expectHeard(Click click, const char *what)
    {
        std::string why;
        const auto start = beginningAfter(click, why);
        ASSERT_TRUE(start) << what << ": the recording's beginning was not heard within half a second (" << why
                           << ")";
        const auto heardAt = monitor->timeOf(*start + recordingOnset);
        latencies.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(heardAt - click.returned));
        latenciesFromStart.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(heardAt - click.made));
        const auto stray = strayBetween(monitor->indexAt(click.made), *start);
        EXPECT_FALSE(stray) << what << ": "
                            << (stray ? millisecondsBetween(click.returned, monitor->timeOf(*stray)) : 0)
                            << " ms after the click, before the recording began, something else was heard";
        playingFrom = start;
        silentFrom.reset();
    }

    // Asserts the sound ends within a third of a second of the click, and
    // then stays silent for longer than any pause in the recording.
    void expectSilenced(Click click, const char *what)
    {
        const auto watchedUntil = click.returned + kSilentWithin + kLongerThanAnyPause;
        ASSERT_TRUE(monitor->waitUntilHeard(watchedUntil)) << "the sink's monitor stopped";
        const std::size_t from = monitor->indexAt(click.made);
        const std::size_t to = monitor->indexAt(watchedUntil);
        const auto heard = monitor->samples(from, to);
        std::size_t lastSound = 0;
        for (std::size_t i = 0; i < heard.size(); ++i)
            if (std::abs(int(heard[i])) >= kQuiet)
                lastSound = i + 1;
        const auto silent = lastSound ? monitor->timeOf(from + lastSound) : click.made;
        EXPECT_LE(silent - click.returned, kSilentWithin)
            << what << ": sound went on " << millisecondsBetween(click.returned, silent) << " ms after the click";
        const auto stray = strayBetween(from, from + lastSound);
        EXPECT_FALSE(stray) << what << ": "
                            << (stray ? millisecondsBetween(click.returned, monitor->timeOf(*stray)) : 0)
                            << " ms after the click, something other than the play going on was heard";
        if (playingFrom) {
            silencings.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(silent - click.returned));
            silencingsFromStart.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(silent - click.made));
        }
        playingFrom.reset();
        silentFrom = from + lastSound;
    }

    // Asserts nothing was heard since the last silence, up to `until`.
    void expectStillSilent(Clock::time_point until, const char *what)
    {
        ASSERT_TRUE(silentFrom);
        ASSERT_TRUE(monitor->waitUntilHeard(until)) << "the sink's monitor stopped";
        const auto heard = monitor->samples(*silentFrom, monitor->indexAt(until));
        EXPECT_LT(peak(heard, 0, heard.size()), kQuiet) << what << ": sound was heard while silent";
    }

    // Starts listening at a silence, as when the program starts.
    void expectSilentNow()
    {
        ASSERT_TRUE(monitor->waitUntilHeard(Clock::now() + 300ms));
        silentFrom = monitor->indexAt(Clock::now() - 300ms);
        expectStillSilent(Clock::now(), "before any play");
    }

    void expectQuitsWithStatusZero()
    {
        closeGlyph();
        EXPECT_EQ(program->waitForExit(1s), std::optional<int>(0));
    }

    static inline std::unique_ptr<Screen> shared;
    Screen &screen = *shared;
    std::unique_ptr<SinkMonitor> monitor;
    std::unique_ptr<Process> program;
    Screen::ProgramWindows windows;
    e2e::Rect main{};
    std::vector<std::int16_t> recording;
    std::size_t recordingOnset = 0;
    // In what was heard: where the play going on started, and where the
    // silence going on began.
    std::optional<std::size_t> playingFrom;
    std::optional<std::size_t> silentFrom;
    // From clicks to the recording's first word, and to silence: from the
    // pointer tool's return, and from its start.  It returns a tenth of a
    // second after the click.
    std::vector<std::chrono::milliseconds> latencies, silencings, latenciesFromStart, silencingsFromStart;
    std::pair<int, int> pointer{-1, -1};  // where the last click left it
};

TEST_F(Sound, TheCommentaryButtonPlaysTheRecordingFromItsBeginningWithinHalfASecond)
{
    startProgram();
    expectSilentNow();
    const Click click = play();
    expectStillSilent(click.made, "before the play");
    expectHeard(click, "play");
}

TEST_F(Sound, TheStopButtonSilencesItWithinAThirdOfASecondAndDoesNothingWhenNothingPlays)
{
    startProgram();
    expectSilentNow();
    expectSilenced(stop(), "stop with nothing playing");
    expectHeard(play(), "play");
    Screen::pause(1s);
    expectSilenced(stop(), "stop during the play");
    expectSilenced(stop(), "stop again");
    EXPECT_TRUE(program->running());
}

// A play, perhaps restarted while it plays, then a stop.
struct Round {
    // How long the recording plays before each restart, and before the stop.
    std::vector<std::chrono::milliseconds> restartsAfter;
    std::chrono::milliseconds stopAfter;
};

const Round kRounds[] = {
    {{}, 1000ms},
    {{}, 300ms},
    {{800ms}, 700ms},
    {{}, 2500ms},
    {{400ms, 1200ms}, 600ms},
    {{}, 150ms},
    {{1500ms}, 1000ms},
    {{}, 800ms},
    {{600ms, 600ms, 600ms}, 500ms},
    {{}, 1200ms},
};

TEST_F(Sound, EveryPlayRestartAndStopOfManyIsHeardFromTheBeginningAndSilenced)
{
    startProgram();
    expectSilentNow();
    for (std::size_t round = 0; round < std::size(kRounds); ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        Click click = play();
        expectStillSilent(click.made, "before the play");
        ASSERT_NO_FATAL_FAILURE(expectHeard(click, "play"));
        for (const auto after : kRounds[round].restartsAfter) {
            Screen::pause(after);
            ASSERT_NO_FATAL_FAILURE(expectHeard(play(), "restart while it plays"));
        }
        Screen::pause(kRounds[round].stopAfter);
        ASSERT_NO_FATAL_FAILURE(expectSilenced(stop(), "stop"));
    }
    // How long the teacher waits, for the record.
    const auto medianAndMax = [](std::vector<std::chrono::milliseconds> times) {
        std::sort(times.begin(), times.end());
        return "median " + std::to_string(times[times.size() / 2].count()) + " ms, max "
               + std::to_string(times.back().count()) + " ms";
    };
    std::printf("click-to-sound latency: %s (from the click's start: %s; %zu plays, the recording's first word "
                "%zu ms into it)\n",
                medianAndMax(latencies).c_str(), medianAndMax(latenciesFromStart).c_str(), latencies.size(),
                recordingOnset * 1000 / kRate);
    std::printf("stop-to-silence latency: %s (from the click's start: %s; %zu stops)\n",
                medianAndMax(silencings).c_str(), medianAndMax(silencingsFromStart).c_str(), silencings.size());
    expectQuitsWithStatusZero();
}

TEST_F(Sound, QuittingDuringAPlayEndsTheProgramAndTheSound)
{
    startProgram();
    expectHeard(play(), "play");
    Screen::pause(700ms);
    const Click click = closeGlyph();
    EXPECT_EQ(program->waitForExit(1s), std::optional<int>(0));
    expectSilenced(click, "quit");
}

TEST_F(Sound, PlaysOnceToItsEndWhileTheAnimationRunsAndItsButtonsAreClicked)
{
    startProgram();
    expectHeard(play(), "play");
    const std::size_t start = *playingFrom;
    clickAt(218 + 37, 56 + 12);  // Start
    EXPECT_TRUE(screen.waitFor([&] { return at(85, 235) == kRed; }, 3s)) << "the run did not start";
    Screen::pause(2s);
    clickAt(218 + 37, 96 + 12);  // Pause
    Screen::pause(1s);
    clickAt(218 + 37, 136 + 12);  // Reset
    Screen::pause(1s);
    clickAt(218 + 37, 56 + 12);  // Start again
    // The whole recording in order, and then nothing: it is neither cut
    // short nor played again.  As a play may stutter, every tenth of a
    // second of the recording is looked for a little later than the one
    // before it.
    const std::size_t after = start + recording.size() + samplesIn(kStutters + 2s);
    ASSERT_TRUE(monitor->waitUntilRead(after, 60s)) << "the sink's monitor stopped";
    const auto heard = monitor->samples(start, after);
    const std::size_t piece = samplesIn(100ms), match = 32, slack = samplesIn(kStutters);
    std::size_t late = 0;  // samples, after the stutters so far
    for (std::size_t at = 0; at + piece <= recording.size(); at += piece) {
        const auto word = std::find_if(recording.begin() + std::ptrdiff_t(at),
                                       recording.begin() + std::ptrdiff_t(at + piece),
                                       [](std::int16_t s) { return std::abs(int(s)) > kLoud; });
        if (word == recording.begin() + std::ptrdiff_t(at + piece))
            continue;  // a pause matches any quiet
        // Its first word, or a little after it should a stutter fall there.
        bool heardOn = false;
        for (std::size_t there = std::size_t(word - recording.begin()); !heardOn && there + match <= at + piece;
             there += piece / 4) {
            const auto from = heard.begin() + std::ptrdiff_t(there + late);
            const auto until =
                from + std::min<std::ptrdiff_t>(std::ptrdiff_t(slack - late + match), heard.end() - from);
            const auto pattern = recording.begin() + std::ptrdiff_t(there);
            const auto found = std::search(from, until, pattern, pattern + std::ptrdiff_t(match));
            heardOn = found != until;
            if (heardOn)
                late = std::size_t(found - heard.begin()) - there;
        }
        ASSERT_TRUE(heardOn) << "the recording was not heard on from " << at * 1000 / kRate << " ms (after "
                             << late * 1000 / kRate << " ms of stutters)";
    }
    if (late > 0)
        std::printf("the play stuttered: it ended %zu ms late\n", late * 1000 / kRate);
    EXPECT_LT(peak(heard, recording.size() + late, heard.size()), kQuiet) << "sound after the recording's end";
    EXPECT_TRUE(program->running());
    expectQuitsWithStatusZero();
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

class WithoutSound : public Sound, public testing::WithParamInterface<BrokenSound> {};

TEST_P(WithoutSound, TheButtonsDoNothingAndTheAnimationGoesOn)
{
    std::unique_ptr<SilentSoundServer> hung;
    if (GetParam().hungServer)
        hung = std::make_unique<SilentSoundServer>();
    startProgram({{"PULSE_SERVER", hung ? hung->address() : "unix:/nonexistent/socket"}});
    const std::set<unsigned long> ownWindows{windows.backdrop, windows.main};
    const auto windowsNow = [&] {
        const auto list = screen.windowsOf(program->pid());
        return std::set<unsigned long>(list.begin(), list.end());
    };
    expectSilentNow();
    for (int i = 0; i < 2; ++i) {
        play();
        Screen::pause(300ms);
        play();
        Screen::pause(300ms);
        stop();
        Screen::pause(300ms);
    }
    play();
    clickAt(218 + 37, 56 + 12);  // Start
    EXPECT_TRUE(screen.waitFor([&] { return at(85, 235) == kRed; }, 3s)) << "the run did not start";
    Screen::pause(500ms);
    // Nothing reached the tests' sound server either.
    expectStillSilent(Clock::now(), "without a sound server");
    EXPECT_TRUE(program->running());
    EXPECT_EQ(windowsNow(), ownWindows) << "a window other than the program's two appeared";
    expectQuitsWithStatusZero();
}

const BrokenSound kBrokenSounds[] = {
    {"no_sound_server", false},
    {"sound_server_that_never_answers", true},
};

INSTANTIATE_TEST_SUITE_P(Servers, WithoutSound, testing::ValuesIn(kBrokenSounds),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
