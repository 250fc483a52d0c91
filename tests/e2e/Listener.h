// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Listening to the commentary as a class hears it: everything a sound
// server's null sink plays, recorded from its monitor, and where in it the
// recording is heard.  The null sink hands the program's samples on
// unchanged (it runs at the recording's rate), so the recording is found in
// what was heard sample for sample.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Desktop.h"

namespace e2e {

constexpr int kRate = 44100;
// A sample this far from zero is speech; the recording's speech peaks
// around 30000.
constexpr int kLoud = 1000;
// Silence: nothing this far from zero.  The null sink gives exact zeros
// when nothing plays.
constexpr int kQuiet = 64;

std::size_t samplesIn(Clock::duration duration);
std::chrono::milliseconds durationOf(std::size_t samples);

// The recording's samples, from the WAV file named by $RODHEAT_RECORDING
// (the one compiled into the program); empty if it cannot be read.
std::vector<std::int16_t> readRecording();

// What the sink plays, recorded from its monitor for as long as this lives;
// each sample has an index, counted from the start of the listening.
class Listener {
public:
    // `server`: the sound server's address, or empty for $PULSE_SERVER's.
    // `pieces`: how much the recorder asks the server for at a time; the
    // smaller, the finer the timing, but a PipeWire server runs its whole
    // graph at the smallest any client asks for.
    Listener(const std::string &server, const std::string &sink, std::vector<std::int16_t> recording,
             std::chrono::milliseconds pieces = std::chrono::milliseconds(10));
    ~Listener();
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // Waits until what the sink played up to `time` has been heard: false
    // if the monitor stopped.
    bool waitUntilHeard(Clock::time_point time) const;
    // Waits until `count` samples have been heard.
    bool waitUntilHeardSamples(std::size_t count, Clock::duration timeout) const;

    // The index of the first sample played at or after `time`, and when a
    // sample was played.
    std::size_t indexAt(Clock::time_point time) const;
    Clock::time_point timeOf(std::size_t index) const;
    std::vector<std::int16_t> samples(std::size_t from, std::size_t to) const;
    // The loudest sample from `from` to `to`, and one past the last that was
    // not quiet there (`from` if none).
    int peak(std::size_t from, std::size_t to) const;
    std::size_t endOfSound(std::size_t from, std::size_t to) const;

    // The one matcher: the first index from `from` to `to` where what was
    // heard is the recording from its sample `at` on, for a moment of
    // speech.  `at` should fall on speech.
    std::optional<std::size_t> find(std::size_t at, std::size_t from, std::size_t to) const;
    // The same, from the first speech at or after `at`, but placed as if
    // found at `at`.  A cycle the sound server missed is heard as a few
    // milliseconds of zeros in place of what it played: where they fall on
    // the moment matched, the speech a little later is matched instead, up
    // to three moments in all.
    std::optional<std::size_t> findPast(std::size_t at, std::size_t from, std::size_t to) const;

    // Where the recording's first word begins, and where in what was heard
    // a play of it begins (its sample 0) if its first word is heard from
    // `from` to `to`.
    std::size_t firstWord() const { return m_firstWord; }
    std::optional<std::size_t> findBeginning(std::size_t from, std::size_t to) const;

    // Follows a play from where it began to the recording's end: every
    // tenth of a second with speech is heard, in order, each no more than
    // `stutters` in all later than it should be.  What is wrong, or nothing;
    // `late` tells how late the end came.
    std::optional<std::string> followToEnd(std::size_t began, Clock::duration stutters,
                                           std::chrono::milliseconds &late) const;

    const std::vector<std::int16_t> &recording() const { return m_recording; }

private:
    struct Piece {
        std::size_t begin, end;  // sample indices
        Clock::time_point read;
    };
    void read();

    const std::vector<std::int16_t> m_recording;
    std::size_t m_firstWord = 0;
    pid_t m_pid = -1;
    int m_pipe = -1;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::vector<std::int16_t> m_samples;
    std::vector<Piece> m_pieces;
};

} // namespace e2e
