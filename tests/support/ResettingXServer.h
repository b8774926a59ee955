#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Stands in front of a real X display as an X server that does not stay
// put for its clients:
//  - Resets: started without -noreset, it resets once its last client has
//    left, and a client that connects meanwhile is turned away.
//  - AcceptsOnce: it answers one connection and turns every later one away,
//    as a server that went away after a first look.
//  - HangsUpLater: as AcceptsOnce, but a later connection is left
//    unanswered until HangUp() turns it away, at a moment of the test's
//    choosing.
// Connections it does not turn away are passed on to the real display.
class ResettingXServer {
public:
    enum class Mode { Resets, AcceptsOnce, HangsUpLater };
    ResettingXServer(const QString& realDisplay, Mode mode);
    ~ResettingXServer();
    ResettingXServer(const ResettingXServer&) = delete;
    ResettingXServer& operator=(const ResettingXServer&) = delete;

    bool Ok() const { return m_listen >= 0; }
    // The display name clients use for it (":N").
    QString Display() const { return QStringLiteral(":%1").arg(m_number); }
    // How many connections it turned away.
    int TurnedAway() const { return m_turnedAway; }
    // Closes the connections left unanswered (HangsUpLater).
    void HangUp();

private:
    void Serve();

    int m_realNumber = -1;
    Mode m_mode;
    int m_number = -1;
    int m_listen = -1;
    int m_stop[2] = {-1, -1};
    std::atomic<int> m_turnedAway{0};
    std::mutex m_heldMutex;
    std::vector<int> m_held; // unanswered, to be turned away
    std::thread m_thread;
};
