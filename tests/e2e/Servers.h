// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Servers of a test's own, which it may kill and start again: a PulseAudio
// server with a null sink, and an Xvfb display; PipeWire with its pulse
// server, as today's desktops run it; and a sound server that never
// answers.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// A child process started from an argument list, killed when it goes.
class Child {
public:
    Child() = default;
    explicit Child(const std::vector<std::string> &arguments);
    ~Child();
    Child(Child &&other) noexcept;
    Child &operator=(Child &&other) noexcept;

    pid_t pid() const { return m_pid; }
    void kill(int signal);

private:
    pid_t m_pid = -1;
};

// PulseAudio with a null sink at the recording's rate, on a socket of its
// own that stays the same across restarts.
class SoundServer {
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    // Starts it and waits until it answers: false if it did not.
    bool start();
    // Kills it at once, as a crash would.
    void kill();

    std::string address() const { return "unix:" + m_folder + "/native"; }
    static constexpr const char *sink = "rodheat_private";

private:
    std::string m_folder;
    Child m_server;
};

// PipeWire, its session manager WirePlumber and its pulse server, on a
// D-Bus session and in folders of their own, with a null sink; the graph
// runs at the recording's rate, so the samples reach the sink unchanged.
class PipeWireServer {
public:
    PipeWireServer();
    ~PipeWireServer();
    PipeWireServer(const PipeWireServer &) = delete;
    PipeWireServer &operator=(const PipeWireServer &) = delete;

    // Starts it, makes the sink and waits until it answers: false if it
    // did not.
    bool start();

    std::string address() const { return "unix:" + m_folder + "/pulse/native"; }
    static constexpr const char *sink = "rodheat_pipewire";
    // How long a cycle of its graph lasts when no client asks for less:
    // PipeWire's default quantum, 1024 samples.
    static constexpr std::chrono::milliseconds cycle{24};

private:
    std::string m_folder;
    Child m_server;
};

// An Xvfb display of the test's own: the first free number from `first`.
class XServer {
public:
    explicit XServer(int first);
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // Starts it and waits until it takes connections: false if it did not.
    bool start();
    void kill();

    std::string name() const { return ":" + std::to_string(m_number); }
    pid_t pid() const { return m_server.pid(); }

private:
    int m_number;
    Child m_server;
};

// A sound server that takes connections and never answers, as a hung one.
class HungSoundServer {
public:
    HungSoundServer();
    ~HungSoundServer();
    HungSoundServer(const HungSoundServer &) = delete;
    HungSoundServer &operator=(const HungSoundServer &) = delete;

    std::string address() const { return "unix:" + m_folder + "/native"; }

private:
    std::string m_folder;
    int m_socket = -1;
};

} // namespace e2e
