#include "platform/linux/UndoCopy.h"

#include "platform/linux/CopyBeside.h"
#include "platform/linux/FileIo.h"
#include "platform/linux/FilePaths.h"
#include "platform/MessageText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kUndoMagic = "quorvande-undo";
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kMaxUndoHeader = 128;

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

} // namespace

std::string UndoName(const std::string& target)
{
    return target + ".undo";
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
