// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A small X session manager (XSMP, with libSM) of the test's own: one client,
// the program, which finds it through SESSION_MANAGER.  It asks the client
// to save before a log-out, cancels the log-out, tells it to die, or goes
// away at once as a crashed manager does.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct _IceConn;
struct _IceListenObj;
struct _SmsConn;

namespace e2e {

class SessionManager {
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager &) = delete;
    SessionManager &operator=(const SessionManager &) = delete;

    // Empty when it listens; otherwise why not.
    const std::string &failure() const { return m_failure; }
    // What a client is given in SESSION_MANAGER.
    const std::string &address() const { return m_address; }

    // Serves the connection until the client has registered.
    bool waitForClient(std::chrono::milliseconds timeout);
    // The save-yourself query of a log-out that may still be cancelled
    // (both kinds of save, shutdown, interaction of any kind); serves the client
    // until it says it is done, and returns whether it saved with success.
    std::optional<bool> saveForLogOut(std::chrono::milliseconds timeout);
    // The log-out did not happen: another program cancelled it.
    void cancelLogOut();
    // The session ends: the client must go.
    void die();
    // Serves the connection for `duration`: what the client sends is read.
    void serve(std::chrono::milliseconds duration);
    // Closes every socket at once, as a crash does.
    void crash();

    // What happened, in order: "registered", "interact request", "save done: success", ...
    const std::vector<std::string> &events() const { return m_events; }

private:
    friend struct ManagerCallbacks;
    bool serveUntil(std::chrono::milliseconds timeout, bool (*done)(const SessionManager &));

    std::string m_failure;
    std::string m_address;
    int m_listenCount = 0;
    _IceListenObj **m_listeners = nullptr;
    _IceConn *m_ice = nullptr;
    _SmsConn *m_client = nullptr;
    bool m_registered = false;
    std::optional<bool> m_saveDone;
    std::vector<std::string> m_events;
};

} // namespace e2e
