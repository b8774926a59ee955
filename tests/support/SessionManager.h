#pragma once

#include <string>
#include <vector>

// A small X session manager (XSMP, through libSM's server side) for
// whole-program tests: one client at a time, driven step by step.
class CTestSessionManager {
public:
    CTestSessionManager();
    ~CTestSessionManager();
    CTestSessionManager(const CTestSessionManager&) = delete;
    CTestSessionManager& operator=(const CTestSessionManager&) = delete;

    bool Ok() const { return !m_address.empty(); }
    const std::string& Error() const { return m_error; }
    // The value of SESSION_MANAGER for a client.
    const std::string& Address() const { return m_address; }

    // Waits for a client to connect and register.
    bool WaitForClient(int ms);
    // Asks the client to save (a checkpoint, or before the session ends)
    // and waits for it to say it is done.
    bool SaveYourself(bool shutdown, int ms);
    // Tells the client the session is over.
    void Die();

    // Callbacks from libSM.
    void OnRegistered() { m_registered = true; }
    void OnSaveDone() { m_saveDone = true; }
    void OnClosed() { m_closed = true; }
    void Attach(void* smsConn) { m_smsConn = smsConn; }

private:
    // Serves connections and messages until `done()` or `ms` have passed.
    template <typename Done>
    bool Pump(int ms, Done done);

    std::string m_error;
    std::string m_address;
    int m_listenCount = 0;
    void* m_listenObjs = nullptr;
    void* m_iceConn = nullptr;
    void* m_smsConn = nullptr;
    bool m_registered = false;
    bool m_saveDone = false;
    bool m_closed = false;
};
