#include "tests/support/DesktopProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Longer than the short timers a compositor or toolkit sets itself to draw
// the next frame (a frame at 60 Hz), which leave it waiting meanwhile.
constexpr qint64 kQuietMs = 30;
// Less than any handling of an event or a request takes: a thread that
// wakes and sleeps again within it (a display server's timer that finds
// nothing to do, dozens of times a second) has done no work.
constexpr qint64 kWorkNs = 50'000;

QList<qint64> ProcessesWith(const QList<QByteArray>& entries)
{
    QList<qint64> found;
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number || pid == QCoreApplication::applicationPid())
            continue;
        QFile environ("/proc/" + name + "/environ");
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> its = environ.readAll().split('\0');
        if (std::any_of(entries.begin(), entries.end(), [&](const QByteArray& e) { return its.contains(e); }))
            found << pid;
    }
    return found;
}

struct Thread {
    char state;
    // How many times it has gone to sleep of itself, having done what woke
    // it (not how often it was given the CPU: on a busy machine one piece
    // of work is cut into many turns); -1: not counted.
    qint64 runs;
    QByteArray name;
    qint64 cpuNs; // on a CPU so far
};
using Threads = std::map<qint64, Thread>;

Threads Look(const QList<qint64>& pids, const QList<QByteArray>& ownTimers)
{
    Threads threads;
    for (const qint64 pid : pids) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks + "/" + tid + "/stat");
            QFile status(tasks + "/" + tid + "/status");
            QFile schedstat(tasks + "/" + tid + "/schedstat");
            if (!stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly) ||
                !schedstat.open(QIODevice::ReadOnly))
                continue;
            // The state follows the parenthesised name, which may hold spaces.
            const QByteArray s = stat.readAll();
            const qsizetype open = s.indexOf('('), close = s.lastIndexOf(')');
            if (open < 0 || close + 2 >= s.size())
                continue;
            const QByteArray fields = status.readAll();
            constexpr QByteArrayView kSleeps = "voluntary_ctxt_switches:";
            const qsizetype at = fields.indexOf(kSleeps);
            const QByteArray name = s.mid(open + 1, close - open - 1);
            const bool own = std::any_of(ownTimers.begin(), ownTimers.end(),
                                         [&](const QByteArray& timer) { return name.startsWith(timer); });
            const bool counted = at >= 0 && !own;
            const qsizetype end = fields.indexOf('\n', at);
            const qint64 sleeps =
                counted ? fields.mid(at + kSleeps.size(), end - at - kSleeps.size()).trimmed().toLongLong() : -1;
            const qint64 cpuNs = schedstat.readAll().split(' ').value(0).toLongLong();
            threads[tid.toLongLong()] = {s[close + 2], sleeps, name, cpuNs};
        }
    }
    return threads;
}

// The threads that are running or ready to run, or did some work between
// two looks.
std::vector<qint64> Busy(const Threads& before, const Threads& now)
{
    std::vector<qint64> busy;
    for (const auto& [tid, thread] : now) {
        const auto was = before.find(tid);
        const bool worked = was == before.end() || (thread.runs != was->second.runs &&
                                                     thread.cpuNs - was->second.cpuNs >= kWorkNs);
        if (thread.state == 'R' || thread.state == 'D' || worked)
            busy.push_back(tid);
    }
    return busy;
}

} // namespace

bool DesktopProcesses::Settle(int ms, std::source_location where) const
{
    const QList<qint64> pids = ProcessesWith(m_entries) + m_more;
    QElapsedTimer timer;
    timer.start();
    const Threads first = Look(pids, m_ownTimers);
    Threads before = first;
    qint64 since = 0;
    int looks = 0;
    // How often each thread was seen busy: what kept a desktop that never
    // settled from settling.
    std::map<qint64, int> busy;
    while (timer.elapsed() < ms) {
        QThread::msleep(5);
        const Threads now = Look(pids, m_ownTimers);
        ++looks;
        if (const std::vector<qint64> working = Busy(before, now); !working.empty()) {
            since = timer.elapsed();
            for (const qint64 tid : working)
                ++busy[tid];
        } else if (timer.elapsed() - since >= kQuietMs) {
            return true;
        }
        before = now;
    }
    std::vector<std::pair<int, qint64>> most;
    for (const auto& [tid, times] : busy)
        most.emplace_back(times, tid);
    std::sort(most.rbegin(), most.rend());
    // Whether they worked or only waited for a processor (state R).
    QStringList named;
    for (std::size_t i = 0; i < std::min<std::size_t>(most.size(), 5); ++i) {
        const qint64 tid = most[i].second;
        const auto last = before.find(tid);
        const auto start = first.find(tid);
        if (last == before.end())
            continue;
        const qint64 ms = (last->second.cpuNs - (start != first.end() ? start->second.cpuNs : 0)) / 1'000'000;
        named << QStringLiteral("%1 %2 (%3 looks, %4 ms on a CPU, now %5)")
                     .arg(tid)
                     .arg(QString::fromLatin1(last->second.name))
                     .arg(most[i].first)
                     .arg(ms)
                     .arg(QChar::fromLatin1(last->second.state));
    }
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "the desktop never settled in " << ms << " ms; busy in " << looks
        << " looks: " << named.join(", ").toStdString();
    return false;
}

void DesktopProcesses::WaitOut(int ms, std::source_location where) const
{
    Settle(kSettleMs, where);
    QThread::msleep(static_cast<unsigned long>(ms));
    Settle(kSettleMs, where);
}
