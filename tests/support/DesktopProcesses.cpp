#include "tests/support/DesktopProcesses.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <map>

namespace {

// Longer than the short timers a compositor or toolkit sets itself to draw
// the next frame (a frame at 60 Hz), which leave it waiting meanwhile.
constexpr qint64 kQuietMs = 30;

QList<qint64> ProcessesWith(const QList<QByteArray>& entries)
{
    QList<qint64> found;
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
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

// Programs that wake on a short timer of their own with nothing to do:
// Wine's server every 16 ms, headless sway at each frame of its output.
// Their runs do not count, only whether they are seen waiting: what is
// sent to them leaves them ready to run, and what they pass on leaves its
// reader so.
bool OwnTimer(const QByteArray& name)
{
    return name.startsWith("wineserver") || name == "sway";
}

// Each thread's state letter and how many times it has been given the CPU
// (-1: not counted).
using Threads = std::map<qint64, std::pair<char, qint64>>;

Threads Look(const QList<qint64>& pids)
{
    Threads threads;
    for (const qint64 pid : pids) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks + "/" + tid + "/stat");
            QFile schedstat(tasks + "/" + tid + "/schedstat");
            if (!stat.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
                continue;
            // The state follows the parenthesised name, which may hold spaces.
            const QByteArray s = stat.readAll();
            const qsizetype open = s.indexOf('('), close = s.lastIndexOf(')');
            if (open < 0 || close + 2 >= s.size())
                continue;
            const QList<QByteArray> runs = schedstat.readAll().split(' ');
            const bool counted = runs.size() >= 3 && !OwnTimer(s.mid(open + 1, close - open - 1));
            threads[tid.toLongLong()] = {s[close + 2], counted ? runs[2].trimmed().toLongLong() : -1};
        }
    }
    return threads;
}

bool Waiting(const Threads& threads)
{
    return std::all_of(threads.begin(), threads.end(), [](const auto& thread) {
        const char state = thread.second.first;
        return state != 'R' && state != 'D';
    });
}

} // namespace

bool DesktopProcesses::Settle(int ms) const
{
    const QList<qint64> pids = ProcessesWith(m_entries) + m_more;
    QElapsedTimer timer;
    timer.start();
    Threads before = Look(pids);
    qint64 since = 0;
    while (timer.elapsed() < ms) {
        QThread::msleep(5);
        const Threads now = Look(pids);
        if (!Waiting(now) || now != before)
            since = timer.elapsed();
        else if (timer.elapsed() - since >= kQuietMs)
            return true;
        before = now;
    }
    return false;
}

void DesktopProcesses::WaitOut(int ms) const
{
    Settle();
    QThread::msleep(static_cast<unsigned long>(ms));
    Settle();
}
