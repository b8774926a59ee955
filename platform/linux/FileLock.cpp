#include "platform/linux/FileLock.h"

#include "platform/MessageText.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CFileLock::~CFileLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that no one takes the lock of a name
    // that is already gone (see the inode check in Lock).
    ::unlink(m_path.c_str());
    ::close(m_fd);
}

bool CFileLock::Lock(const std::string& path, std::chrono::milliseconds wait, std::string* reason)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool tookOverUnreadable = false;
    for (;;) {
        // Only a regular file is ever opened as the lock: opening anything
        // else could block or act on a device.
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
            *reason = "cannot use the lock file " + Quoted(path) + ": " +
                      (S_ISDIR(existing.st_mode) ? std::strerror(EISDIR) : "not a regular file");
            return false;
        }
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno == EACCES && !tookOverUnreadable) {
            // Left by someone else and not ours to open: a live holder of
            // it could only be such a stranger, so it goes.
            tookOverUnreadable = true;
            if (::unlink(path.c_str()) == 0)
                continue;
            errno = EACCES;
        }
        if (fd < 0) {
            *reason = "cannot use the lock file " + Quoted(path) + ": " + std::strerror(errno);
            return false;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            *reason = "cannot use the lock file " + Quoted(path) + ": not a regular file";
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before us may have removed the name between our
            // open and our lock: then this lock guards nothing.
            struct stat named {};
            if (::stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
                m_fd = fd;
                m_path = path;
                return true;
            }
            ::close(fd);
        } else {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK) {
                *reason = "cannot lock " + Quoted(path) + ": " + std::strerror(error);
                return false;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            *reason = "another running program holds the lock file " + Quoted(path);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
