// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sink's monitor recorded by `parec`, and the recording found in it.
#include "Listener.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace e2e {

namespace {

using namespace std::chrono_literals;

std::int16_t sampleAt(const char *bytes)
{
    return std::int16_t(std::uint16_t(std::uint8_t(bytes[0])) | std::uint16_t(std::uint8_t(bytes[1])) << 8);
}

// How many samples make a moment of speech to match (6 ms), and how alike
// heard and recorded must be there, loudness aside: the sound server plays
// a mono stream softer when it spreads it over two channels.
constexpr std::size_t kMatch = 256;
constexpr double kAlike = 0.995;
constexpr std::size_t kNear = 8;

} // namespace

std::size_t samplesIn(Clock::duration duration)
{
    return std::size_t(std::chrono::duration_cast<std::chrono::microseconds>(duration).count() * kRate / 1000000);
}

std::chrono::milliseconds durationOf(std::size_t samples)
{
    return std::chrono::milliseconds(std::int64_t(samples) * 1000 / kRate);
}

std::vector<std::int16_t> readRecording()
{
    const char *name = std::getenv("RODHEAT_RECORDING");
    std::ifstream file(name ? name : "", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<std::int16_t> samples;
    // The canonical layout: 44 bytes of header, then 16-bit little-endian samples.
    if (bytes.size() <= 44 || bytes.compare(36, 4, "data") != 0)
        return samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(sampleAt(&bytes[i]));
    return samples;
}

Listener::Listener(const std::string &server, const std::string &sink, std::vector<std::int16_t> recording,
                   std::chrono::milliseconds pieces)
    : m_recording(std::move(recording))
{
    m_firstWord = std::size_t(std::find_if(m_recording.begin(), m_recording.end(),
                                           [](std::int16_t s) { return std::abs(int(s)) > kLoud; })
                              - m_recording.begin());
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const std::string device = sink + ".monitor";
    const char *serverNow = std::getenv("PULSE_SERVER");
    const std::string serverSetting = "PULSE_SERVER=" + (server.empty() && serverNow ? serverNow : server);
    const std::string latency = "--latency-msec=" + std::to_string(pieces.count());
    // The listening must keep up on a machine the test keeps busy: what the
    // recorder cannot take in time the sound server drops.  So the recorder
    // comes first where the test may raise it, and the pipe holds seconds.
    fcntl(pipeEnds[0], F_SETPIPE_SZ, 1 << 20);
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        setpriority(PRIO_PROCESS, 0, -15);
        dup2(pipeEnds[1], STDOUT_FILENO);
        // A low latency, or PulseAudio's null sink renders in blocks of up
        // to 2 s.
        execlp("env", "env", serverSetting.c_str(), "parec", "-d", device.c_str(), "--raw", "--format=s16le", "--rate=44100", "--channels=1",
               latency.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    m_pipe = pipeEnds[0];
    m_reader = std::thread([this] { read(); });
}

Listener::~Listener()
{
    kill(m_pid, SIGTERM);
    m_reader.join();
    close(m_pipe);
    waitpid(m_pid, nullptr, 0);
}

void Listener::read()
{
    setpriority(PRIO_PROCESS, 0, -15);  // this thread, as the recorder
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

bool Listener::waitUntilHeard(Clock::time_point time) const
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

bool Listener::waitUntilHeardSamples(std::size_t count, Clock::duration timeout) const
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

std::size_t Listener::indexAt(Clock::time_point time) const
{
    std::lock_guard lock(m_mutex);
    const auto piece = std::lower_bound(m_pieces.begin(), m_pieces.end(), time,
                                        [](const Piece &p, Clock::time_point t) { return p.read < t; });
    if (piece == m_pieces.end())
        return m_samples.size();
    // The samples of a piece were played just before it was read.
    const std::size_t before = samplesIn(piece->read - time);
    return piece->end > piece->begin + before ? piece->end - before : piece->begin;
}

Clock::time_point Listener::timeOf(std::size_t index) const
{
    std::lock_guard lock(m_mutex);
    const auto piece = std::upper_bound(m_pieces.begin(), m_pieces.end(), index,
                                        [](std::size_t i, const Piece &p) { return i < p.end; });
    if (piece == m_pieces.end())
        return Clock::now();
    return piece->read - std::chrono::microseconds(std::int64_t(piece->end - 1 - index) * 1000000 / kRate);
}

std::vector<std::int16_t> Listener::samples(std::size_t from, std::size_t to) const
{
    std::lock_guard lock(m_mutex);
    to = std::min(to, m_samples.size());
    from = std::min(from, to);
    return {m_samples.begin() + std::ptrdiff_t(from), m_samples.begin() + std::ptrdiff_t(to)};
}

int Listener::peak(std::size_t from, std::size_t to) const
{
    int result = 0;
    for (const std::int16_t sample : samples(from, to))
        result = std::max(result, std::abs(int(sample)));
    return result;
}

std::size_t Listener::endOfSound(std::size_t from, std::size_t to) const
{
    const auto heard = samples(from, to);
    std::size_t end = 0;
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (std::abs(int(heard[i])) >= kQuiet)
            end = i + 1;
    return from + end;
}

std::optional<std::size_t> Listener::find(std::size_t at, std::size_t from, std::size_t to) const
{
    if (at + kMatch > m_recording.size() || to < from)
        return std::nullopt;
    const auto heard = samples(from, to + kMatch);
    const std::int16_t *pattern = &m_recording[at];
    double patternEnergy = 0;
    for (std::size_t k = 0; k < kMatch; ++k)
        patternEnergy += double(pattern[k]) * pattern[k];
    // The energy of the heard stretch at i, kept up as i moves on.
    double heardEnergy = 0;
    for (std::size_t k = 0; k < kMatch && k < heard.size(); ++k)
        heardEnergy += double(heard[k]) * heard[k];
    // Speech is much like itself a sample later: the likest place near the
    // first alike one is the place.
    std::optional<std::size_t> best;
    double bestLikeness = 0;
    for (std::size_t i = 0; i + kMatch <= heard.size() && (best ? i <= *best + kNear : i <= to - from); ++i) {
        if (i > 0)
            heardEnergy += double(heard[i + kMatch - 1]) * heard[i + kMatch - 1] - double(heard[i - 1]) * heard[i - 1];
        if (heardEnergy <= 0 || patternEnergy <= 0)
            continue;
        double product = 0;
        for (std::size_t k = 0; k < kMatch; ++k)
            product += double(heard[i + k]) * pattern[k];
        const double likeness = product / std::sqrt(heardEnergy * patternEnergy);
        if (likeness >= kAlike && likeness > bestLikeness) {
            best = i;
            bestLikeness = likeness;
        }
    }
    if (!best)
        return std::nullopt;
    return from + *best;
}

std::optional<std::size_t> Listener::findPast(std::size_t at, std::size_t from, std::size_t to) const
{
    std::size_t moment = at;
    for (int tries = 0; tries < 3; ++tries) {
        moment = std::size_t(std::find_if(m_recording.begin() + std::ptrdiff_t(std::min(moment, m_recording.size())),
                                          m_recording.end(), [](std::int16_t s) { return std::abs(int(s)) > kLoud; })
                             - m_recording.begin());
        const std::size_t later = moment - at;
        if (const auto found = find(moment, from + later, to + later); found && *found >= later)
            return *found - later;
        moment += 2 * kMatch;
    }
    return std::nullopt;
}

std::optional<std::size_t> Listener::findBeginning(std::size_t from, std::size_t to) const
{
    // The sink has played a little ahead when a play starts, and starts it
    // over on the speakers; a monitor recorder, though, has been handed the
    // quiet of the first few milliseconds already and never hears them.  So
    // a play is found by a moment a little into it.
    const std::size_t at = std::size_t(std::find_if(m_recording.begin() + std::ptrdiff_t(std::max(m_firstWord, samplesIn(30ms))),
                                                    m_recording.end(),
                                                    [](std::int16_t s) { return std::abs(int(s)) > kLoud; })
                                       - m_recording.begin());
    const std::size_t lead = at - m_firstWord;
    const auto found = findPast(at, from + lead, to + lead);
    if (!found || *found < at)
        return std::nullopt;
    return *found - at;
}

std::optional<std::string> Listener::followToEnd(std::size_t began, Clock::duration stutters,
                                                 std::chrono::milliseconds &late) const
{
    const std::size_t slack = samplesIn(stutters);
    const std::size_t end = began + m_recording.size();
    if (!waitUntilHeardSamples(end + slack + samplesIn(1s), durationOf(m_recording.size()) + stutters + 10s))
        return "the sink's monitor stopped";
    const std::size_t piece = samplesIn(100ms);
    std::size_t behind = 0;  // samples, after the stutters so far
    for (std::size_t at = 0; at + piece <= m_recording.size(); at += piece) {
        // A few points of speech in each tenth of a second, should a
        // stutter fall on the first; a pause matches any quiet.
        bool heard = false, speech = false;
        for (std::size_t there = at; !heard && there + kMatch <= at + piece; there += kMatch) {
            if (std::abs(int(m_recording[there])) <= kLoud)
                continue;
            speech = true;
            // A sample or so either way is the matcher's own uncertainty.
            const std::size_t expected = began + there + behind;
            const std::size_t latest = expected + kNear + (slack > behind ? slack - behind : 0);
            if (const auto found = find(there, expected - std::min(expected, kNear), latest)) {
                heard = true;
                if (*found > expected)
                    behind += *found - expected;
            }
        }
        if (speech && !heard) {
            std::string elsewhere = "nowhere near";
            const std::size_t near = samplesIn(1s), expected = began + at + behind;
            for (std::size_t there = at; there + kMatch <= at + piece; there += kMatch) {
                if (std::abs(int(m_recording[there])) <= kLoud)
                    continue;
                if (const auto found = find(there, expected > near ? expected - near : 0, expected + near)) {
                    elsewhere = std::to_string(std::int64_t(*found) - std::int64_t(began + there + behind))
                                + " samples off";
                    break;
                }
            }
            return "the recording was not heard on from " + std::to_string(durationOf(at).count()) + " ms (after "
                   + std::to_string(durationOf(behind).count()) + " ms of stutters; it is heard " + elsewhere + ")";
        }
    }
    late = durationOf(behind);
    if (peak(end + behind, end + slack + samplesIn(1s)) >= kQuiet)
        return "sound after the recording's end";
    return std::nullopt;
}

} // namespace e2e
