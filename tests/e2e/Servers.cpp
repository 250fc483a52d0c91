// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A private PulseAudio, PipeWire and Xvfb, started as children.
#include "Servers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace e2e {

namespace {

using namespace std::chrono_literals;

// Runs a command quietly; whether it succeeded.
bool succeeds(const std::string &command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

} // namespace

Child::Child(const std::vector<std::string> &arguments)
{
    std::vector<std::string> texts = arguments;
    std::vector<char *> argv;
    for (auto &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
}

Child::~Child()
{
    kill(SIGKILL);
}

Child::Child(Child &&other) noexcept
    : m_pid(std::exchange(other.m_pid, -1))
{
}

Child &Child::operator=(Child &&other) noexcept
{
    if (this != &other) {
        kill(SIGKILL);
        m_pid = std::exchange(other.m_pid, -1);
    }
    return *this;
}

void Child::kill(int signal)
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, signal);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

SoundServer::SoundServer()
{
    char folder[] = "/tmp/rodheat-sound-server.XXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error("mkdtemp failed");
    m_folder = folder;
    std::filesystem::create_directories(m_folder + "/home");
}

SoundServer::~SoundServer()
{
    kill();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool SoundServer::start()
{
    // Its own home and runtime folders: nothing of the user's or of another
    // server's is read or shared.  No session bus either: there the name a
    // sound server claims is already held by the test command's own server,
    // and a second one that cannot claim it gives up.
    m_server = Child({"env", "HOME=" + m_folder + "/home", "XDG_RUNTIME_DIR=" + m_folder,
                      "DBUS_SESSION_BUS_ADDRESS=unix:path=" + m_folder + "/no-session-bus", "pulseaudio", "-n",
                      "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                      "--load=module-native-protocol-unix socket=" + m_folder + "/native auth-anonymous=1",
                      std::string("--load=module-null-sink sink_name=") + sink + " rate=44100 channels=2",
                      "--load=module-always-sink"});
    return waitFor([&] { return succeeds("PULSE_SERVER=" + address() + " pactl info"); }, 10s);
}

void SoundServer::kill()
{
    m_server.kill(SIGKILL);
    // A killed server leaves its socket behind; the next one makes it anew.
    unlink((m_folder + "/native").c_str());
}

PipeWireServer::PipeWireServer()
{
    char folder[] = "/tmp/rodheat-pipewire.XXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error("mkdtemp failed");
    m_folder = folder;
    std::filesystem::create_directories(m_folder + "/config/pipewire/pipewire.conf.d");
    std::ofstream(m_folder + "/config/pipewire/pipewire.conf.d/rate.conf")
        << "context.properties = {\n"
           "    default.clock.rate = 44100\n"
           "    default.clock.allowed-rates = [ 44100 ]\n"
           "}\n";
}

PipeWireServer::~PipeWireServer()
{
    // The three servers and their bus are one process group.
    if (m_server.pid() > 0)
        ::kill(-m_server.pid(), SIGKILL);
    m_server.kill(SIGKILL);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool PipeWireServer::start()
{
    // WirePlumber, which links the streams to the sink, needs a session
    // bus: a private one, which ends with the group.
    m_server = Child({"setsid", "env", "HOME=" + m_folder, "XDG_RUNTIME_DIR=" + m_folder,
                      "XDG_CONFIG_HOME=" + m_folder + "/config", "PIPEWIRE_RUNTIME_DIR=" + m_folder,
                      "dbus-run-session", "--", "sh", "-c",
                      "pipewire & sleep 0.3; wireplumber & exec pipewire-pulse"});
    const std::string server = "PULSE_SERVER=" + address();
    return waitFor([&] { return succeeds(server + " pactl info"); }, 10s)
           && succeeds(server + " pactl load-module module-null-sink sink_name=" + sink + " rate=44100 channels=2")
           && waitFor([&] { return succeeds(server + " pactl list short sinks | grep -q " + sink); }, 10s);
}

XServer::XServer(int first)
    : m_number(first)
{
    while (access(("/tmp/.X" + std::to_string(m_number) + "-lock").c_str(), F_OK) == 0
           || access(("/tmp/.X11-unix/X" + std::to_string(m_number)).c_str(), F_OK) == 0)
        ++m_number;
}

XServer::~XServer()
{
    kill();
}

bool XServer::start()
{
    m_server = Child({"Xvfb", name(), "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp"});
    return waitFor([&] { return succeeds("xdpyinfo -display " + name()); }, 10s);
}

void XServer::kill()
{
    m_server.kill(SIGKILL);
    // A killed Xvfb leaves its lock and socket behind.
    unlink(("/tmp/.X" + std::to_string(m_number) + "-lock").c_str());
    unlink(("/tmp/.X11-unix/X" + std::to_string(m_number)).c_str());
}

HungSoundServer::HungSoundServer()
{
    char folder[] = "/tmp/rodheat-hung-server.XXXXXX";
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

HungSoundServer::~HungSoundServer()
{
    close(m_socket);
    unlink((m_folder + "/native").c_str());
    rmdir(m_folder.c_str());
}

} // namespace e2e
