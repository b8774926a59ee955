#pragma once

#include <chrono>
#include <string>

// A lock between processes, held on a lock file through the kernel (flock):
// it ends with its holder, so a lock file left by a killed process is taken
// over at once, whatever it contains. A waiter sleeps in the kernel until
// the holder lets go, so a busy holder cannot starve it the way a polling
// waiter is starved.
//
// The lock file stays once made: a name removed and made again while
// someone waits on the old file would let two holders in. It is made
// readable by all, so that another user who may write the guarded file can
// take its lock too (flock needs no write access). Qt's lock files hold the
// same kind of lock, so QLockFile on the same name excludes us too.
class CFileLock {
public:
    enum class Kind { Exclusive, Shared };
    enum class Result {
        Held,       // the lock is ours until this object goes
        Busy,       // others held it for all of the wait
        NoLockFile, // Shared only: there is no lock file, so no holder
        Failed,     // the lock file cannot be used; see the reason
    };

    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Takes the lock at `path`, waiting at most `wait` for its holders. An
    // exclusive lock makes the lock file where there is none; a shared one
    // never writes anything. A one-line reason for Busy and Failed.
    Result Lock(const std::string& path, Kind kind, std::chrono::milliseconds wait, std::string* reason);

private:
    int m_fd = -1;
};
