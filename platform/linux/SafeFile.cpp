#include "platform/linux/SafeFile.h"

#include "platform/MessageText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kCopyInfix = ".saving-";
constexpr std::size_t kCopySuffixLength = 6;

std::string SystemReason(int error)
{
    return std::strerror(error);
}

std::string NotRegular(const struct stat& info)
{
    return S_ISDIR(info.st_mode) ? SystemReason(EISDIR) : "not a regular file";
}

std::string TooLarge(std::size_t maxBytes)
{
    if (maxBytes % (1024 * 1024) == 0)
        return "larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileStamp StampFrom(const struct stat& info)
{
    return {true,
            static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino),
            static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
            static_cast<long long>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec};
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool WriteAll(int fd, std::string_view data, off_t offset)
{
    while (!data.empty()) {
        const ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

// A new file beside `target`, named after it with a random tail, opened for
// writing; its name in *name.
int CreateCopyBeside(const std::string& target, mode_t mode, std::string* name)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target;
        *name += kCopyInfix;
        for (std::size_t i = 0; i < kCopySuffixLength; ++i)
            *name += kAlphabet[pick(random)];
        const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// After a rename the new name is only durable once the folder is synced.
// There is nothing better to do if that fails: the rename has happened.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr std::string_view kUndoSuffix = ".undo";
constexpr std::string_view kUndoMagic = "quorvande-undo";
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kMaxUndoHeader = 128;

std::string UndoName(const std::string& target)
{
    return target + std::string(kUndoSuffix);
}

// The first line of an undo copy: whose contents it holds, and how many.
std::string UndoHeader(const struct stat& info)
{
    return std::string(kUndoMagic) + " " + std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
           std::to_string(info.st_size) + "\n";
}

// Where the old contents begin in an undo copy of `copySize` bytes that
// starts with `head`, if it is a complete undo copy of the file `file`
// describes; nullopt for anything else (another file's, cut short, not one).
std::optional<std::size_t> UndoBodyOffset(std::string_view head, off_t copySize, const struct stat& file)
{
    const auto end = head.find('\n');
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view header = head.substr(0, end + 1);
    off_t size = 0;
    const char* sizeAt = header.data() + header.rfind(' ') + 1;
    const auto [last, ec] = std::from_chars(sizeAt, header.data() + end, size);
    if (ec != std::errc() || last != header.data() + end || copySize - static_cast<off_t>(header.size()) != size)
        return std::nullopt;
    struct stat old = file;
    old.st_size = size;
    if (header != UndoHeader(old))
        return std::nullopt;
    return header.size();
}

bool ReadAllAt(int fd, char* buffer, std::size_t size, off_t offset, std::size_t* got)
{
    *got = 0;
    while (*got < size) {
        const ssize_t n = ::pread(fd, buffer + *got, size - *got, offset + static_cast<off_t>(*got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        *got += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the contents of the open file `fd` (described by `info`) beside it
// as its undo copy: complete and synced under its final name before a byte
// of the file changes, so that an update cut short can always be undone.
bool SaveUndoCopy(const std::string& target, int fd, const struct stat& info, std::string* reason)
{
    std::string copy;
    const int out = CreateCopyBeside(target, 0600, &copy);
    if (out < 0) {
        *reason = SystemReason(errno);
        return false;
    }
    // Whoever may read the file may read what it held.
    ::fchmod(out, info.st_mode & 0666);
    const std::string header = UndoHeader(info);
    bool ok = WriteAll(out, header, 0);
    std::string block(kBlock, '\0');
    for (off_t at = 0; ok && at < info.st_size;) {
        std::size_t got = 0;
        ok = ReadAllAt(fd, block.data(), block.size(), at, &got) && got > 0 &&
             WriteAll(out, std::string_view(block.data(), got), static_cast<off_t>(header.size()) + at);
        at += static_cast<off_t>(got);
    }
    const bool written = ok && ::fsync(out) == 0;
    const int error = errno;
    const bool closed = ::close(out) == 0;
    if (!written || !closed || ::rename(copy.c_str(), UndoName(target).c_str()) != 0) {
        *reason = SystemReason(written ? errno : error);
        ::unlink(copy.c_str());
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

// Writes the `size` bytes at `from` (offset `fromOffset`) over the file `fd`
// where they differ, cuts the file to that size and syncs it. Writing only
// what differs leaves alone what an update never reached, also beyond a
// file-size limit.
bool WriteBackDiffering(int from, off_t fromOffset, off_t size, int fd)
{
    std::string want(kBlock, '\0'), have(kBlock, '\0');
    for (off_t at = 0; at < size;) {
        const std::size_t n = static_cast<std::size_t>(std::min<off_t>(size - at, static_cast<off_t>(kBlock)));
        std::size_t got = 0, there = 0;
        if (!ReadAllAt(from, want.data(), n, fromOffset + at, &got) || !ReadAllAt(fd, have.data(), n, at, &there))
            return false;
        if (got != n) {
            errno = EIO;
            return false;
        }
        if ((there != n || std::memcmp(want.data(), have.data(), n) != 0) &&
            !WriteAll(fd, std::string_view(want.data(), n), at))
            return false;
        at += static_cast<off_t>(n);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (info.st_size != size && ::ftruncate(fd, size) != 0))
        return false;
    return ::fsync(fd) == 0;
}

// For a file whose links or owner a replacement could not keep: the file
// is written where it is, after its old contents are kept in an undo copy
// beside it. Any failure puts the old contents back; where even that
// fails, or the program is killed meanwhile, the undo copy stays, and
// readers and the next save take the old contents from it.
bool UpdateInPlace(const std::string& target, const struct stat& expected, std::string_view data,
                   std::string* reason)
{
    const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = SystemReason(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !SameFile(info, expected)) {
        ::close(fd);
        *reason = "the file changed while it was being saved";
        return false;
    }
    if (!SaveUndoCopy(target, fd, info, reason)) {
        ::close(fd);
        return false;
    }
    // Space first, so that a full disk stops the update before it starts.
    const bool reserved = data.empty() || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(data.size())) == 0 ||
                          errno == EOPNOTSUPP || errno == ENOSYS;
    const bool written = reserved && WriteAll(fd, data, 0) && ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 &&
                         ::fsync(fd) == 0;
    // Once the undo copy is gone, the new contents are the file's.
    if (written && ::unlink(UndoName(target).c_str()) == 0) {
        ::close(fd);
        SyncFolder(FolderOf(target));
        return true;
    }
    *reason = SystemReason(errno);
    ::close(fd);
    std::string ignored;
    RestoreInterruptedUpdate(target, &ignored);
    return false;
}

} // namespace

FileStamp StampOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return StampFrom(info);
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

FileStamp LinkStampOf(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return {};
    return StampFrom(info);
}

int OpenRegularFile(const std::string& path, std::string* reason)
{
    const auto fail = [&](int error, std::string why) {
        *reason = std::move(why);
        errno = error;
        return -1;
    };
    // Looked at before it is opened: opening a device can have effects of
    // its own, and opening a FIFO for reading waits for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return fail(errno, SystemReason(errno));
    if (!S_ISREG(info.st_mode))
        return fail(EINVAL, NotRegular(info));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(errno, SystemReason(errno));
    // The name may have been pointed elsewhere in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(EINVAL, NotRegular(info));
    }
    return fd;
}

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    FileRead result;
    const auto refuse = [&](std::string reason) {
        result.status = FileRead::Status::Refused;
        result.reason = std::move(reason);
        result.data.clear();
        return result;
    };
    std::string why;
    const int fd = OpenRegularFile(path, &why);
    if (fd < 0)
        return errno == ENOENT ? result : refuse(why);
    struct stat info {};
    ::fstat(fd, &info);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return refuse(TooLarge(maxBytes));
    }
    // One byte more than allowed tells a file that grew past the limit.
    result.data.resize(std::min(static_cast<std::size_t>(info.st_size), maxBytes) + 1);
    std::size_t total = 0;
    for (;;) {
        if (total == result.data.size()) {
            if (total > maxBytes)
                break;
            result.data.resize(maxBytes + 1); // it grew since it was looked at
        }
        const ssize_t n = ::read(fd, result.data.data() + total, result.data.size() - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return refuse(SystemReason(error));
        }
        if (n == 0)
            break;
        total += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (total > maxBytes)
        return refuse(TooLarge(maxBytes));
    result.data.resize(total);
    result.status = FileRead::Status::Ok;
    return result;
}

bool ResolveLinks(const std::string& path, std::string* target, std::string* reason)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *target = current;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
        if (n < 0 || static_cast<std::size_t>(n) == sizeof link) {
            *reason = SystemReason(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        std::string next(link, static_cast<std::size_t>(n));
        current = next.starts_with('/') ? next : FolderOf(current) + "/" + next;
    }
    *reason = SystemReason(ELOOP);
    return false;
}

bool MakeFolders(const std::string& folder, std::string* reason)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            *reason = SystemReason(errno);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        *reason = SystemReason(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *reason = SystemReason(ENOTDIR);
        return false;
    }
    return true;
}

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
    const auto abandon = [&](bool stillOpen) {
        const int error = errno;
        if (stillOpen)
            ::close(fd);
        ::unlink(copy.c_str());
        *reason = SystemReason(error);
        return false;
    };
    if (exists && (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) &&
        ::fchown(fd, info.st_uid, info.st_gid) != 0) {
        // A copy cannot carry the owner over: write the file itself.
        ::close(fd);
        ::unlink(copy.c_str());
        return UpdateInPlace(target, info, data, reason);
    }
    // After the owner: a change of owner clears the set-id bits.
    if (exists && ::fchmod(fd, info.st_mode & 07777) != 0)
        return abandon(true);
    if (!WriteAll(fd, data, 0) || ::fsync(fd) != 0)
        return abandon(true);
    if (::close(fd) != 0 || ::rename(copy.c_str(), target.c_str()) != 0)
        return abandon(false);
    SyncFolder(FolderOf(target));
    return true;
}

void RemoveLeftoverCopies(const std::string& target)
{
    const std::string prefix = BaseName(target) + std::string(kCopyInfix);
    const std::string folder = FolderOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kCopySuffixLength)
            continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

bool RestoreInterruptedUpdate(const std::string& target, std::string* reason)
{
    const std::string undo = UndoName(target);
    // Only a regular file can be one of ours; anything else is left alone.
    struct stat named {};
    if (::lstat(undo.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return true;
    const int from = ::open(undo.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (from < 0) {
        if (errno == ENOENT)
            return true;
        *reason = "cannot read " + Quoted(undo) + ": " + SystemReason(errno);
        return false;
    }
    struct stat copy {}, file {};
    std::string head(kMaxUndoHeader, '\0');
    std::size_t got = 0;
    if (::fstat(from, &copy) != 0 || !S_ISREG(copy.st_mode) || !ReadAllAt(from, head.data(), head.size(), 0, &got)) {
        ::close(from);
        return true;
    }
    head.resize(got);
    const std::optional<std::size_t> offset =
        ::stat(target.c_str(), &file) == 0 ? UndoBodyOffset(head, copy.st_size, file) : std::nullopt;
    bool ok = true;
    if (offset) {
        const int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        ok = fd >= 0 && WriteBackDiffering(from, static_cast<off_t>(*offset),
                                           copy.st_size - static_cast<off_t>(*offset), fd);
        if (!ok)
            *reason = "cannot undo an interrupted save of " + Quoted(target) + ": " + SystemReason(errno);
        if (fd >= 0)
            ::close(fd);
    }
    ::close(from);
    // A copy that belongs to no update of this file (the file was replaced
    // since) is stale.
    if (ok && ::unlink(undo.c_str()) == 0)
        SyncFolder(FolderOf(target));
    return ok;
}

FileRead ReadSettledFile(const std::string& path, std::size_t maxBytes)
{
    FileRead undo = ReadRegularFile(UndoName(path), maxBytes + kMaxUndoHeader);
    struct stat file {};
    if (undo.status == FileRead::Status::Ok && ::stat(path.c_str(), &file) == 0) {
        const auto offset = UndoBodyOffset(undo.data, static_cast<off_t>(undo.data.size()), file);
        if (offset && undo.data.size() - *offset <= maxBytes) {
            undo.data.erase(0, *offset);
            return undo;
        }
    }
    return ReadRegularFile(path, maxBytes);
}
