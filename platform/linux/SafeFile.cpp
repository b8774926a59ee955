#include "platform/linux/SafeFile.h"

#include "platform/linux/CopyBeside.h"
#include "platform/linux/FileIo.h"
#include "platform/linux/FilePaths.h"
#include "platform/linux/InPlaceUpdate.h"
#include "platform/linux/UndoCopy.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes `data` into the new copy `fd` (named `copy`) beside `target`,
// syncs it and renames it over `target`; removes the copy on failure.
bool RenameCopyOver(int fd, const std::string& copy, const std::string& target, std::string_view data,
                    std::string* reason)
{
    const auto abandon = [&](bool stillOpen) {
        const int error = errno;
        if (stillOpen)
            ::close(fd);
        ::unlink(copy.c_str());
        *reason = SystemReason(error);
        return false;
    };
    if (!WriteAll(fd, data, 0) || ::fsync(fd) != 0)
        return abandon(true);
    if (::close(fd) != 0 || ::rename(copy.c_str(), target.c_str()) != 0)
        return abandon(false);
    SyncFolder(FolderOf(target));
    return true;
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view data, std::string* reason)
{
    std::string target;
    if (!ResolveLinks(path, &target, reason))
        return false;
    struct stat info {};
    const bool exists = ::lstat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        *reason = SystemReason(errno);
        return false;
    }
    if (exists) {
        if (!S_ISREG(info.st_mode)) {
            *reason = NotRegular(info);
            return false;
        }
        // Not even the superuser overwrites a file that its owner made
        // read-only for everyone.
        if ((info.st_mode & 0222) == 0) {
            *reason = SystemReason(EACCES);
            return false;
        }
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            *reason = SystemReason(errno);
            return false;
        }
        if (info.st_nlink > 1)
            return UpdateInPlace(target, info, data, reason);
    }

    std::string copy;
    // A new file gets the usual permissions (the umask applies); a replaced
    // one its own, set below.
    const int fd = CreateCopyBeside(target, exists ? 0600 : 0666, &copy);
    if (fd < 0) {
        *reason = SystemReason(errno);
        return false;
    }
    if (exists && (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) &&
        ::fchown(fd, info.st_uid, info.st_gid) != 0) {
        // A copy cannot carry the owner over: write the file itself.
        ::close(fd);
        ::unlink(copy.c_str());
        return UpdateInPlace(target, info, data, reason);
    }
    // After the owner: a change of owner clears the set-id bits.
    if (exists && ::fchmod(fd, info.st_mode & 07777) != 0) {
        *reason = SystemReason(errno);
        ::close(fd);
        ::unlink(copy.c_str());
        return false;
    }
    return RenameCopyOver(fd, copy, target, data, reason);
}

bool WriteOwnFile(const std::string& path, std::string_view data, std::string* reason)
{
    // Another copy of the program writing the same file at this moment
    // would find its copy gone, and fail: the file is then the other's.
    RemoveLeftoverCopies(path);
    struct stat info {};
    const std::string undo = UndoName(path);
    const FileStamp own = LinkStampOf(path);
    if (::lstat(undo.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) &&
        OursBeside(StampFrom(info), &own))
        ::unlink(undo.c_str());
    std::string copy;
    const int fd = CreateCopyBeside(path, 0666, &copy);
    if (fd < 0) {
        *reason = SystemReason(errno);
        return false;
    }
    return RenameCopyOver(fd, copy, path, data, reason);
}
