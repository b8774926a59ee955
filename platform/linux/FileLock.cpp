#include "platform/linux/FileLock.h"

#include "platform/MessageText.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

extern "C" void OnWake(int)
{}

// The signal that interrupts a wait in flock: its handler does nothing and
// asks for no restart, so the wait returns and can look at its deadline.
int WakeSignal()
{
    static const int signal = [] {
        struct sigaction action {};
        action.sa_handler = OnWake;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGRTMIN, &action, nullptr);
        return SIGRTMIN;
    }();
    return signal;
}

// Wakes the calling thread every tick while it exists. One alarm at the
// deadline would not do: it could go off just before the wait begins and
// leave the wait without end.
class CWaitTicker {
public:
    CWaitTicker()
    {
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = WakeSignal();
        event._sigev_un._tid = ::gettid();
        if (::timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0)
            return;
        m_created = true;
        constexpr long kTickNs = 50'000'000;
        const itimerspec tick{{0, kTickNs}, {0, kTickNs}};
        m_ticking = ::timer_settime(m_timer, 0, &tick, nullptr) == 0;
    }
    ~CWaitTicker()
    {
        if (m_created)
            ::timer_delete(m_timer);
    }
    CWaitTicker(const CWaitTicker&) = delete;
    CWaitTicker& operator=(const CWaitTicker&) = delete;

    bool Ticking() const { return m_ticking; }

private:
    timer_t m_timer{};
    bool m_created = false;
    bool m_ticking = false;
};

// Takes `operation` on `fd`, sleeping in the kernel until `deadline`;
// false with errno (EWOULDBLOCK: still held at the deadline) otherwise.
bool LockBy(int fd, int operation, Clock::time_point deadline)
{
    if (::flock(fd, operation | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK || Clock::now() >= deadline)
        return false;
    const CWaitTicker ticker;
    for (;;) {
        if (ticker.Ticking() ? ::flock(fd, operation) == 0 : ::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno != EINTR && errno != EWOULDBLOCK)
            return false;
        if (Clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        if (!ticker.Ticking())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Opens the lock file, making it for an exclusive lock. Where it is another
// user's and not writable, it is opened for reading, which locks as well.
int OpenLockFile(const std::string& path, CFileLock::Kind kind)
{
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (kind == CFileLock::Kind::Exclusive) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0644);
        if (fd >= 0) {
            ::fchmod(fd, 0644); // whatever the umask: it holds nothing
            return fd;
        }
        const int makeError = errno;
        if (makeError != EEXIST && makeError != EACCES)
            return -1;
        fd = ::open(path.c_str(), O_RDWR | kFlags);
        if (fd >= 0 || errno != EACCES) {
            if (fd < 0 && errno == ENOENT)
                errno = makeError; // there is none, and none can be made
            return fd;
        }
    }
    return ::open(path.c_str(), O_RDONLY | kFlags);
}

} // namespace

CFileLock::~CFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

CFileLock::Result CFileLock::Lock(const std::string& path, Kind kind, std::chrono::milliseconds wait,
                                  std::string* reason)
{
    const auto deadline = Clock::now() + wait;
    const auto cannotUse = [&](const char* why) {
        *reason = "cannot use the lock file " + Quoted(path) + ": " + why;
        return Result::Failed;
    };
    for (;;) {
        // Only a regular file is ever opened as the lock: opening anything
        // else could block or act on a device.
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
            return cannotUse(S_ISDIR(existing.st_mode) ? std::strerror(EISDIR) : "not a regular file");
        const int fd = OpenLockFile(path, kind);
        if (fd < 0) {
            if (errno == ENOENT && kind == Kind::Shared)
                return Result::NoLockFile;
            return cannotUse(std::strerror(errno));
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return cannotUse("not a regular file");
        }
        if (!LockBy(fd, kind == Kind::Exclusive ? LOCK_EX : LOCK_SH, deadline)) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                *reason = "another running program holds the lock file " + Quoted(path);
                return Result::Busy;
            }
            *reason = "cannot lock " + Quoted(path) + ": " + std::strerror(error);
            return Result::Failed;
        }
        // An older copy of the program removes the lock file when it lets
        // go: a lock on a file that no longer has the name guards nothing.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            m_fd = fd;
            return Result::Held;
        }
        ::close(fd);
    }
}
