#pragma once

#include <QByteArray>
#include <QList>

#include <source_location>
#include <utility>

// The processes of one private desktop: those whose environment holds one
// of its entries ("DISPLAY=:5", its runtime folder), and its server. A test
// waits on them to have done what they were sent, rather than for a while.
class DesktopProcesses {
public:
    DesktopProcesses() = default;
    // `ownTimers`: the names of programs of this desktop that wake on a
    // short timer of their own with nothing to do (Wine's server every
    // 16 ms, headless sway at each frame of its output). Their runs do not
    // count, only whether they are seen waiting: what is sent to them
    // leaves them ready to run, and what they pass on leaves its reader so.
    DesktopProcesses(QList<QByteArray> entries, QList<qint64> more, QList<QByteArray> ownTimers = {})
        : m_entries(std::move(entries)), m_more(std::move(more)), m_ownTimers(std::move(ownTimers))
    {}

    // Waits until none of them is running or ready to run, and none has
    // run for a few frames' time. A message from one to another makes its
    // reader ready to run before its writer waits again, so a desktop seen
    // so has passed every event on. The test's own process is none of
    // them, though it carries the desktop's entries. Not so within `ms`,
    // the test fails, naming the processes still busy, and this returns
    // false.
    // `where`: the test's step that waits, for the failure to name.
    bool Settle(int ms = kSettleMs, std::source_location where = std::source_location::current()) const;
    // How long a desktop may take to settle: after a step of a test, and
    // after a server, a window manager or the clock has just started. A
    // compositing window manager on a machine whose every processor is busy
    // takes seconds over a step.
    static constexpr int kSettleMs = 10000;
    static constexpr int kStartMs = 20000;
    // Settles, lets `ms` pass, and settles again: a timer that a program
    // on the desktop set as it settled first has fallen due and been
    // handled.
    void WaitOut(int ms, std::source_location where = std::source_location::current()) const;
    // These and `other`'s, as one desktop (a compositor and the X server
    // it runs in).
    DesktopProcesses And(const DesktopProcesses& other) const
    {
        return {m_entries + other.m_entries, m_more + other.m_more, m_ownTimers + other.m_ownTimers};
    }

private:
    QList<QByteArray> m_entries;
    QList<qint64> m_more;
    QList<QByteArray> m_ownTimers;
};
