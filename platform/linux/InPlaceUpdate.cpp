/*
 * Overwrites an existing file through one descriptor, with an undo copy standing by until the new
 * contents are synced. The order is what protects the old contents: check the file, save the copy,
 * reserve space, write, cut to length, sync, and only then remove the copy. A failure after the
 * copy is made leads to a restore.
 */
#include "platform/linux/InPlaceUpdate.h"

#include "platform/linux/FileIo.h"
#include "platform/linux/FilePaths.h"
#include "platform/linux/FileStamp.h"
#include "platform/linux/UndoCopy.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool UpdateInPlace(const std::string& target, const struct stat& expected, std::string_view data, std::string* reason)
{
    const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = SystemReason(errno);
        return false;
    }
    struct stat info {};
    // Compares device and inode on the open descriptor, so a name that was pointed elsewhere since
    // `expected` was taken is refused before anything is written.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !StampFrom(info).SameFile(StampFrom(expected))) {
        ::close(fd);
        *reason = "the file changed while it was being saved";
        return false;
    }
    if (!SaveUndoCopy(target, fd, info, data, reason)) {
        ::close(fd);
        return false;
    }
    // Space first, so that a full disk stops the update before it starts.
    const bool reserved = data.empty() ||
                          ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(data.size())) == 0 ||
                          errno == EOPNOTSUPP || errno == ENOSYS;
    // The cut comes after the write: 5 bytes over an old 8 would otherwise leave 3 old ones at the
    // end.
    const bool written =
        reserved && WriteAll(fd, data, 0) && ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 && ::fsync(fd) == 0;
    // Once the undo copy is gone, the new contents are the file's.
    if (written && ::unlink(UndoName(target).c_str()) == 0) {
        ::close(fd);
        SyncFolder(FolderOf(target));
        return true;
    }
    *reason = SystemReason(errno);
    ::close(fd);
    // The restore's own reason is dropped, so the caller sees the failure that led to it.
    std::string ignored;
    RestoreInterruptedUpdate(target, std::max(static_cast<std::size_t>(info.st_size), data.size()), &ignored);
    return false;
}
