#pragma once

#include <chrono>
#include <string>

// An exclusive lock between processes, held on a lock file through the
// kernel (flock): it ends with its holder, so a lock file left by a killed
// process, whatever it contains, is taken over at once. The lock file is
// removed on release. Qt's own lock files hold the same kind of lock, so
// programs locking the same name with QLockFile exclude each other too.
class CFileLock {
public:
    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Takes the lock at `path`, waiting at most `wait` for a live holder;
    // false with a one-line reason otherwise.
    bool Lock(const std::string& path, std::chrono::milliseconds wait, std::string* reason);

private:
    int m_fd = -1;
    std::string m_path;
};
