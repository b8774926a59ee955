/*
 * Plays the session manager's side of the X session protocol for one client, through libSM and
 * libICE. The constructor opens the listening sockets, and Pump then does all the work: it accepts
 * the client and lets libICE read its messages, which runs the callbacks here. They report to the
 * object, and the waiting methods pass Pump a condition on its flags. There is no thread, so
 * nothing is answered unless a caller is inside Pump.
 */
#include "tests/support/SessionManager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <chrono>
#include <cstdlib>
#include <poll.h>

namespace {

// data is the object itself, given to SmsInitialize and handed on to the callbacks by NewClient.
CTestSessionManager* Manager(SmPointer data)
{
    return static_cast<CTestSessionManager*>(data);
}

Status RegisterClient(SmsConn smsConn, SmPointer data, char* /*previousId*/)
{
    // The client gets a new ID whatever earlier one it names. libSM allocates it and leaves it to
    // the caller to free.
    char* id = SmsGenerateClientID(smsConn);
    const Status ok = SmsRegisterClientReply(smsConn, id);
    std::free(id);
    Manager(data)->OnRegistered();
    return ok;
}

void SaveYourselfDone(SmsConn, SmPointer data, Bool)
{
    Manager(data)->OnSaveDone();
}

void CloseConnection(SmsConn smsConn, SmPointer data, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    // Fetched first, because SmsCleanUp frees smsConn. With negotiation off, IceCloseConnection
    // does not ask the client's consent.
    IceConn ice = SmsGetIceConnection(smsConn);
    SmsCleanUp(smsConn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    Manager(data)->OnClosed();
}

void SetProperties(SmsConn, SmPointer, int count, SmProp** props)
{
    // libSM passes ownership of each property and of the array, so both are freed; nothing is
    // stored.
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void Ignore(SmsConn, SmPointer)
{}
void IgnoreInteractRequest(SmsConn smsConn, SmPointer, int)
{
    // Grants the request at once, as the client waits for this answer before it interacts; with
    // one client there is no queue to keep.
    SmsInteract(smsConn);
}
void IgnoreInteractDone(SmsConn, SmPointer, Bool)
{}
void IgnoreSaveRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool)
{}

// libSM calls this for a new client. Each bit in the mask stands for a callback filled in below,
// so the two must change together. Returning 1 accepts the client; 0 would refuse it.
Status NewClient(SmsConn smsConn, SmPointer data, unsigned long* mask, SmsCallbacks* cb, char** /*failure*/)
{
    Manager(data)->Attach(smsConn);
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    cb->register_client = {RegisterClient, data};
    cb->interact_request = {IgnoreInteractRequest, data};
    cb->interact_done = {IgnoreInteractDone, data};
    cb->save_yourself_request = {IgnoreSaveRequest, data};
    cb->save_yourself_phase2_request = {Ignore, data};
    cb->save_yourself_done = {SaveYourselfDone, data};
    cb->close_connection = {CloseConnection, data};
    cb->set_properties = {SetProperties, data};
    cb->delete_properties = {DeleteProperties, data};
    cb->get_properties = {Ignore, data};
    return 1;
}

// Any local client may connect: the test's own clock.
Bool AnyHost(char*)
{
    return True;
}

// libICE's own handler ends the process when a client goes away; here
// that is only a closed connection.
void IgnoreIOError(IceConn)
{}

} // namespace

CTestSessionManager::CTestSessionManager()
{
    char error[256] = {};
    IceSetIOErrorHandler(IgnoreIOError);
    if (!SmsInitialize("quorvande-tests", "1", NewClient, this, AnyHost, sizeof error, error)) {
        m_error = std::string("SmsInitialize: ") + error;
        return;
    }
    IceListenObj* objs = nullptr;
    if (!IceListenForConnections(&m_listenCount, &objs, sizeof error, error)) {
        m_error = std::string("IceListenForConnections: ") + error;
        return;
    }
    m_listenObjs = objs;
    for (int i = 0; i < m_listenCount; ++i)
        IceSetHostBasedAuthProc(objs[i], AnyHost);
    // Joins the addresses of all listeners into one string, the form clients expect in
    // SESSION_MANAGER.
    char* ids = IceComposeNetworkIdList(m_listenCount, objs);
    m_address = ids;
    std::free(ids);
}

CTestSessionManager::~CTestSessionManager()
{
    // A connection already closed has been released by libICE and must not be touched again.
    if (m_iceConn != nullptr && !m_closed) {
        if (m_smsConn != nullptr)
            SmsCleanUp(static_cast<SmsConn>(m_smsConn));
        IceSetShutdownNegotiation(static_cast<IceConn>(m_iceConn), False);
        IceCloseConnection(static_cast<IceConn>(m_iceConn));
    }
    if (m_listenObjs != nullptr)
        IceFreeListenObjs(m_listenCount, static_cast<IceListenObj*>(m_listenObjs));
}

template <typename Done>
bool CTestSessionManager::Pump(int ms, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    auto* objs = static_cast<IceListenObj*>(m_listenObjs);
    // The condition is tested before the time, so one already met succeeds even with ms = 0. Each
    // poll waits at most 100 ms: with ms = 250 and a silent client, it waits about 100, 100 and
    // 50, then gives false.
    while (!done()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        std::vector<pollfd> fds;
        for (int i = 0; i < m_listenCount; ++i)
            fds.push_back({IceGetListenConnectionNumber(objs[i]), POLLIN, 0});
        if (m_iceConn != nullptr && !m_closed)
            fds.push_back({IceConnectionNumber(static_cast<IceConn>(m_iceConn)), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), static_cast<int>(std::min<long>(left.count(), 100))) <= 0)
            continue;
        for (int i = 0; i < m_listenCount; ++i) {
            if ((fds[static_cast<std::size_t>(i)].revents & POLLIN) == 0 || m_iceConn != nullptr)
                continue;
            IceAcceptStatus status{};
            m_iceConn = IceAcceptConnection(objs[i], &status);
        }
        // The connection is the last entry only if it was there when fds was built. One accepted
        // just above is not, so its messages wait for the next round.
        if (m_iceConn != nullptr && !m_closed && fds.size() > static_cast<std::size_t>(m_listenCount) &&
            (fds.back().revents & (POLLIN | POLLHUP)) != 0) {
            const IceProcessMessagesStatus s = IceProcessMessages(static_cast<IceConn>(m_iceConn), nullptr, nullptr);
            if (s == IceProcessMessagesIOError || s == IceProcessMessagesConnectionClosed)
                m_closed = true;
        }
    }
    return true;
}

bool CTestSessionManager::WaitForClient(int ms)
{
    return Pump(ms, [this] { return m_registered; });
}

bool CTestSessionManager::SaveYourself(bool shutdown, int ms)
{
    if (m_smsConn == nullptr || m_closed)
        return false;
    // Cleared before the request goes out, so that an earlier save's answer does not count for
    // this one.
    m_saveDone = false;
    SmsSaveYourself(static_cast<SmsConn>(m_smsConn), SmSaveBoth, shutdown ? True : False, SmInteractStyleNone, False);
    // A client that leaves ends the wait early, but only an answered save gives true.
    return Pump(ms, [this] { return m_saveDone || m_closed; }) && m_saveDone;
}

// Does not wait for the client to go; its leaving is noticed only in a later Pump.
void CTestSessionManager::Die()
{
    if (m_smsConn != nullptr && !m_closed)
        SmsDie(static_cast<SmsConn>(m_smsConn));
    IceFlush(static_cast<IceConn>(m_iceConn));
}
