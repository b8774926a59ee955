/*
 * Mounts a small tmpfs over a temporary folder so that tests can fill a real file system. The
 * constructor enters a private mount namespace, then mounts; if either step fails, the reason is
 * kept and Ok() stays false. Check Ok() before LeaveFree, which writes until no space is left.
 */
#include "tests/support/SmallDisk.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Once per process: a mount namespace of its own, private, so that nothing
// mounted here is seen outside or outlives the process.
bool OwnMountNamespace(QString* reason)
{
    static const int error = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return errno;
        // The new namespace inherits shared propagation; without this, mounts could still spread
        // to the outside.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return errno;
        return 0;
    }();
    if (error != 0)
        *reason = QStringLiteral("cannot mount here (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    return error == 0;
}

} // namespace

SmallDisk::SmallDisk(int kib)
{
    if (!OwnMountNamespace(&m_reason))
        return;
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
    if (::mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", 0, options.c_str()) != 0) {
        m_reason = QStringLiteral("cannot mount a tmpfs (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // Detaching works even with files still open, and comes before m_dir removes the folder.
    if (m_mounted)
        ::umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
}

bool SmallDisk::LeaveFree(int kib)
{
    const std::string filler = (m_dir.path() + "/filler").toStdString();
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string block(4096, 'f');
    off_t size = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n <= 0)
            break;
        size += n;
    }
    // errno is still the failed write's. For 64 KiB free of 1024, the filler shrinks from 1048576
    // to 983040 bytes. Space comes back in whole pages, so with 4 KiB pages a kib of 6 frees 4 and
    // gives false.
    const bool ok = errno == ENOSPC && ::ftruncate(fd, size > kib * 1024 ? size - kib * 1024 : 0) == 0;
    ::close(fd);
    return ok && FreeKib() == kib;
}

long long SmallDisk::FreeKib() const
{
    struct statvfs info {};
    if (::statvfs(m_dir.path().toLocal8Bit().constData(), &info) != 0)
        return -1;
    return static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize) / 1024;
}
