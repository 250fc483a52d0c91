// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The test's session manager: libSM's manager side on ICE sockets of its own,
// served by polling from the test's thread.
#include "SessionManager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstdlib>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Any local client may connect: the sockets are the test's own.
Bool anyHost(char *)
{
    return True;
}

// A client that goes away must not end the test with the connection
// library's default exit().
void ignoreLostClient(IceConn) {}

// Every callback gets the SessionManager back through libSM's untyped pointer: the constructor
// hands `this` to SmsInitialize, and accept() stores the same pointer beside each callback. The
// object must therefore stay at one address for as long as messages are served.
SessionManager &managerOf(SmPointer data)
{
    return *static_cast<SessionManager *>(data);
}

} // namespace

// What the manager does for each message of its client.
struct ManagerCallbacks {
    // A struct rather than a free function, so that one friend declaration opens the manager's
    // private members to accept() and to the lambdas written inside it.
    static Status accept(SmsConn connection, SmPointer self, unsigned long *mask, SmsCallbacks *callbacks, char **);
};

// Stops at the first step that fails, with m_failure set and m_address still empty. m_listeners is
// filled in only by the listen call, so it must come before the two steps that read it.
SessionManager::SessionManager()
{
    // The handler is one for the whole process. Because it returns, a broken connection comes back
    // from IceProcessMessages as an I/O error, which serveUntil() handles.
    IceSetIOErrorHandler(ignoreLostClient);
    char error[256] = "";
    if (!SmsInitialize("rodheat-tests", "1.0", ManagerCallbacks::accept, this,
                       anyHost, sizeof error, error)) {
        m_failure = std::string("SmsInitialize: ") + error;
        return;
    }
    if (!IceListenForConnections(&m_listenCount, &m_listeners, sizeof error, error) || m_listenCount == 0) {
        m_failure = std::string("IceListenForConnections: ") + error;
        return;
    }
    for (int i = 0; i < m_listenCount; ++i)
        IceSetHostBasedAuthProc(m_listeners[i], anyHost);
    // The list is allocated by the library and copied into m_address, so it is freed here.
    char *ids = IceComposeNetworkIdList(m_listenCount, m_listeners);
    m_address = ids ? ids : "";
    std::free(ids);
}

SessionManager::~SessionManager()
{
    crash();
}

// libSM calls this from within IceProcessMessages when the client opens the session protocol, so
// m_client is set some time after m_ice. The mask must name each callback filled in below;
// returning 1 accepts the client.
Status ManagerCallbacks::accept(SmsConn connection, SmPointer self, unsigned long *mask, SmsCallbacks *callbacksOut,
                                char **)
{
    SessionManager &manager = managerOf(self);
    manager.m_client = connection;
    SmsCallbacks &callbacks = *callbacksOut;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
        | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
        | SmsGetPropertiesProcMask;
    // An ID from an earlier session is freed, not looked up: each registration gets a new one.
    // m_registered is what waitForClient() waits for.
    callbacks.register_client = {[](SmsConn client, SmPointer data, char *previous) -> Status {
                                     std::free(previous);
                                     char *id = SmsGenerateClientID(client);
                                     SmsRegisterClientReply(client, id);
                                     std::free(id);
                                     managerOf(data).m_registered = true;
                                     managerOf(data).m_events.push_back("registered");
                                     return 1;
                                 },
                                 self};
    // With a single client there is no queue for the user's attention, so the request is granted
    // at once.
    callbacks.interact_request = {[](SmsConn client, SmPointer data, int) {
                                      managerOf(data).m_events.push_back("interact request");
                                      SmsInteract(client);
                                  },
                                  self};
    // A cancel is only recorded; the client hears of a cancelled log-out when the test calls
    // cancelLogOut().
    callbacks.interact_done = {[](SmsConn, SmPointer data, Bool cancel) {
                                   managerOf(data).m_events.push_back(cancel ? "interact done: cancel" : "interact done");
                               },
                               self};
    callbacks.save_yourself_request = {[](SmsConn, SmPointer data, int, Bool, int, Bool, Bool) {
                                           managerOf(data).m_events.push_back("save request");
                                       },
                                       self};
    // Phase 2 is meant to wait until the other clients have saved; there are none, so it starts at
    // once.
    callbacks.save_yourself_phase2_request = {[](SmsConn client, SmPointer data) {
                                                  managerOf(data).m_events.push_back("phase 2 request");
                                                  SmsSaveYourselfPhase2(client);
                                              },
                                              self};
    // A failed save also gives m_saveDone a value, false, and so ends the wait in saveForLogOut().
    callbacks.save_yourself_done = {[](SmsConn, SmPointer data, Bool success) {
                                        managerOf(data).m_saveDone = success != False;
                                        managerOf(data).m_events.push_back(success ? "save done: success"
                                                                                   : "save done: failure");
                                    },
                                    self};
    callbacks.close_connection = {[](SmsConn, SmPointer data, int count, char **reasons) {
                                      SmFreeReasons(count, reasons);
                                      managerOf(data).m_events.push_back("close connection");
                                  },
                                  self};
    // The properties belong to the callback: each one is freed, then the array, and none is kept.
    // That is why get_properties answers with zero.
    callbacks.set_properties = {[](SmsConn, SmPointer, int count, SmProp **properties) {
                                    for (int i = 0; i < count; ++i)
                                        SmFreeProperty(properties[i]);
                                    std::free(properties);
                                },
                                self};
    callbacks.delete_properties = {[](SmsConn, SmPointer, int count, char **names) {
                                       for (int i = 0; i < count; ++i)
                                           std::free(names[i]);
                                       std::free(names);
                                   },
                                   self};
    callbacks.get_properties = {[](SmsConn client, SmPointer) { SmsReturnProperties(client, 0, nullptr); }, self};
    return 1;
}

// Returns true once `done` holds, false when time runs out; with a null `done` it serves for the
// whole timeout. The callbacks run inside this loop, on the caller's thread.
bool SessionManager::serveUntil(std::chrono::milliseconds timeout, bool (*done)(const SessionManager &))
{
    const auto end = Clock::now() + timeout;
    while (!(done && done(*this))) {
        // The cast cuts to whole milliseconds: 0.7 ms left becomes 0 and ends the wait. So poll()
        // never gets a negative timeout, which would block without limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return false;
        std::vector<pollfd> watched;
        for (int i = 0; i < m_listenCount; ++i)
            watched.push_back({IceGetListenConnectionNumber(m_listeners[i]), POLLIN, 0});
        // Taken before the accept below can change m_ice. A connection accepted in this round has
        // no entry in `watched`, whose last element would then be a listener; it is served from
        // the next round on.
        IceConn served = m_ice;
        if (served)
            watched.push_back({IceConnectionNumber(served), POLLIN, 0});
        // A timeout and an interrupted poll() both go back to the top, where `done` and the clock
        // are checked again.
        if (poll(watched.data(), watched.size(), int(left.count())) <= 0)
            continue;
        for (int i = 0; i < m_listenCount; ++i) {
            // Only one connection is held at a time. If accepting fails, m_ice stays null and a
            // later round can try again.
            if (!m_ice && (watched[std::size_t(i)].revents & POLLIN)) {
                IceAcceptStatus status;
                m_ice = IceAcceptConnection(m_listeners[i], &status);
            }
        }
        if (served && (watched.back().revents & (POLLIN | POLLHUP))
            && IceProcessMessages(served, nullptr, nullptr) == IceProcessMessagesIOError) {
            m_events.push_back("connection lost");
            // The session layer is released before the ICE connection under it. With negotiation
            // off, the close does not wait for an answer from a peer that is gone.
            if (m_client)
                SmsCleanUp(m_client);
            IceSetShutdownNegotiation(served, False);
            IceCloseConnection(served);
            m_ice = nullptr;
            m_client = nullptr;
        }
    }
    return true;
}

bool SessionManager::waitForClient(std::chrono::milliseconds timeout)
{
    return serveUntil(timeout, [](const SessionManager &m) { return m.m_registered; });
}

// Empty means no client or no answer in time, a connection lost while waiting included; false
// means the client reported a failed save.
std::optional<bool> SessionManager::saveForLogOut(std::chrono::milliseconds timeout)
{
    if (!m_client)
        return std::nullopt;
    // Otherwise the answer to an earlier query would end the wait at once.
    m_saveDone.reset();
    SmsSaveYourself(m_client, SmSaveBoth, True, SmInteractStyleAny, False);
    serveUntil(timeout, [](const SessionManager &m) { return m.m_saveDone.has_value(); });
    return m_saveDone;
}

void SessionManager::cancelLogOut()
{
    if (m_client)
        SmsShutdownCancelled(m_client);
    serve(std::chrono::milliseconds(0));
}

void SessionManager::die()
{
    if (m_client)
        SmsDie(m_client);
    serve(std::chrono::milliseconds(0));
}

// A duration of 0, as cancelLogOut() and die() pass, flushes what is queued and returns before any
// poll(); to read the client's reaction, call this again with a longer duration.
void SessionManager::serve(std::chrono::milliseconds duration)
{
    if (m_ice)
        IceFlush(m_ice);
    serveUntil(duration, nullptr);
}

// The pointers are cleared, so a second call, such as the destructor's after a test's own, does
// nothing.
void SessionManager::crash()
{
    if (m_ice) {
        // Cuts the socket before the libraries tidy up, so the client sees the connection end
        // without any farewell message.
        shutdown(IceConnectionNumber(m_ice), SHUT_RDWR);
        if (m_client)
            SmsCleanUp(m_client);
        IceSetShutdownNegotiation(m_ice, False);
        IceCloseConnection(m_ice);
        m_ice = nullptr;
        m_client = nullptr;
    }
    if (m_listeners) {
        IceFreeListenObjs(m_listenCount, m_listeners);
        m_listeners = nullptr;
        m_listenCount = 0;
    }
}

} // namespace e2e
