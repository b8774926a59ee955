#include "platform/linux/UndoCopy.h"

#include "platform/linux/CopyBeside.h"
#include "platform/linux/FileIo.h"
#include "platform/linux/FilePaths.h"
#include "platform/MessageText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kUndoSuffix = ".undo";
constexpr std::string_view kUndoMagic = "quorvande-undo 2 ";
constexpr std::size_t kMaxHeader = 128;
constexpr std::size_t kBlock = 64 * 1024;
// A kill never cuts the write of one page of a file short.
constexpr std::size_t kPage = 4096;

// The two versions an undo copy holds, and the file they are of.
struct UndoVersions {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    std::string_view before;
    std::string_view after;
};

// The versions in the whole text of an undo copy; nullopt for anything
// that is not a complete one.
std::optional<UndoVersions> ParseUndoCopy(std::string_view text)
{
    const auto end = text.find('\n');
    if (end == std::string_view::npos || end >= kMaxHeader || !text.starts_with(kUndoMagic))
        return std::nullopt;
    unsigned long long numbers[4] = {};
    const char* at = text.data() + kUndoMagic.size();
    const char* const last = text.data() + end;
    for (unsigned long long& n : numbers) {
        const auto [next, ec] = std::from_chars(at, last, n);
        if (ec != std::errc() || (next != last && *next != ' '))
            return std::nullopt;
        at = next == last ? last : next + 1;
    }
    const auto [device, inode, oldSize, newSize] = numbers;
    // Written exactly so, and followed by exactly so much.
    const std::string_view body = text.substr(end + 1);
    if (text.substr(0, end + 1) != UndoHeader(device, inode, oldSize, newSize) || body.size() < oldSize ||
        body.size() - oldSize != newSize)
        return std::nullopt;
    return UndoVersions{device, inode, body.substr(0, oldSize), body.substr(oldSize)};
}

// Whether an update from one version to the other, or its undoing, can
// have left `file` so, wherever it stopped. Both keep the file the new
// contents' start followed by the old contents' tail, its length between
// theirs: the update writes the new contents from the start on, then cuts
// the file to their length; its undoing (WriteBackDiffering) goes the
// other way. Any other mix is an edit.
bool LeftByTheUpdate(std::string_view file, const UndoVersions& v)
{
    if (file.size() < std::min(v.before.size(), v.after.size()) ||
        file.size() > std::max(v.before.size(), v.after.size()))
        return false;
    // The longest start it shares with the new contents, and the longest
    // tail it shares with the old, where they reach.
    std::size_t start = 0;
    while (start < file.size() && start < v.after.size() && file[start] == v.after[start])
        ++start;
    std::size_t tail = file.size();
    while (tail > 0 && tail <= v.before.size() && file[tail - 1] == v.before[tail - 1])
        --tail;
    return tail <= start;
}

// Whether an undo copy described by `copy` may speak for the file
// described by `file` (nullptr where there is none to read): one that a
// user who may not write the file made, or that others may have written,
// may say anything. Only one of the program's own (OursBeside) that no one
// else can write does.
bool Trusted(const FileStamp& copy, const FileStamp* file)
{
    return OursBeside(copy, file) && (copy.mode & (S_IWGRP | S_IWOTH)) == 0;
}

struct FoundUndo {
    enum class Kind {
        None,       // no undo copy
        Applies,    // `before` is what the file held before its update
        Stale,      // not one for the file as it is: to remove
        Kept,       // something else by that name, or nothing to tell by: left alone
        Unreadable, // it cannot be told: see `reason`
    };
    explicit FoundUndo(Kind k = Kind::None, std::string b = {}, std::string r = {})
        : kind(k), before(std::move(b)), reason(std::move(r))
    {}
    Kind kind;
    std::string before;
    std::string reason;
};

// What the undo copy of `target` is to the file as read (`file`).
FoundUndo FindUndoCopy(const std::string& target, const FileRead& file, std::size_t maxBytes)
{
    using Kind = FoundUndo::Kind;
    const std::string name = UndoName(target);
    const std::size_t maxCopy = kMaxHeader + 2 * maxBytes;
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return FoundUndo();
        return FoundUndo(Kind::Unreadable, {}, "cannot look at " + Quoted(name) + ": " + SystemReason(errno));
    }
    const FileStamp* const readFile = file.status == FileRead::Status::Ok ? &file.stamp : nullptr;
    // Another user's, whatever it is, is neither read nor removed: in a
    // folder others share, it is no copy of the program's.
    if (!OursBeside(StampFrom(info), readFile))
        return FoundUndo(Kind::Kept);
    // A link is never followed, and the program never makes one there.
    if (S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) > maxCopy))
        return FoundUndo(Kind::Stale);
    if (!S_ISREG(info.st_mode))
        return FoundUndo(Kind::Kept);
    FileRead copy = ReadRegularFile(name, maxCopy, Links::Refuse);
    if (copy.status == FileRead::Status::Missing)
        return FoundUndo();
    if (copy.status == FileRead::Status::Refused)
        return FoundUndo(Kind::Unreadable, {}, "cannot read " + Quoted(name) + ": " + copy.reason);
    // One of this user's that others could have written goes.
    if (!Trusted(copy.stamp, readFile))
        return FoundUndo(copy.stamp.owner == ::geteuid() ? Kind::Stale : Kind::Kept);
    const std::optional<UndoVersions> versions = ParseUndoCopy(copy.data);
    if (!versions || versions->before.size() > maxBytes || versions->after.size() > maxBytes)
        return FoundUndo(Kind::Stale);
    if (file.status == FileRead::Status::Refused)
        return FoundUndo(Kind::Kept);
    if (file.status == FileRead::Status::Missing || file.stamp.device != versions->device ||
        file.stamp.inode != versions->inode || !LeftByTheUpdate(file.data, *versions))
        return FoundUndo(Kind::Stale);
    return FoundUndo(Kind::Applies, std::string(versions->before));
}

// Puts `before` back over the file `fd`, which holds `now` (the new
// contents' start and the old contents' tail), so that it stays such a mix
// wherever this stops: first the old length (the file cut, or the old
// tail written on), then, a page at a time from the end towards the start,
// each page that differs. Writing only what differs leaves alone what an
// update never reached, also beyond a file-size limit. Synced.
bool WriteBackDiffering(int fd, std::string_view now, std::string_view before)
{
    if (now.size() > before.size() && ::ftruncate(fd, static_cast<off_t>(before.size())) != 0)
        return false;
    if (now.size() < before.size() && !WriteAll(fd, before.substr(now.size()), static_cast<off_t>(now.size())))
        return false;
    for (std::size_t end = std::min(now.size(), before.size()); end > 0;) {
        const std::size_t at = (end - 1) / kPage * kPage;
        const std::string_view want = before.substr(at, end - at);
        if (now.substr(at, end - at) != want && !WriteAll(fd, want, static_cast<off_t>(at)))
            return false;
        end = at;
    }
    return ::fsync(fd) == 0;
}

// Puts `before` back into `target`, the file `stamp` describes, reading
// what it holds now through the descriptor written to.
bool WriteBack(const std::string& target, const FileStamp& stamp, std::string_view before, std::size_t maxBytes,
               std::string* reason)
{
    const auto fail = [&](std::string why) {
        *reason = "cannot undo an interrupted save of " + Quoted(target) + ": " + why;
        return false;
    };
    const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(SystemReason(errno));
    struct stat info {};
    const bool same = ::fstat(fd, &info) == 0 && StampFrom(info).SameFile(stamp);
    std::string now(same ? std::min(static_cast<std::size_t>(info.st_size), maxBytes) : 0, '\0');
    std::size_t got = 0;
    const bool read = same && ReadAllAt(fd, now.data(), now.size(), 0, &got);
    now.resize(got);
    const bool ok = read && WriteBackDiffering(fd, now, before);
    const int error = errno;
    ::close(fd);
    if (!same)
        return fail("the file was replaced meanwhile");
    return ok || fail(SystemReason(error));
}

} // namespace

std::string UndoName(const std::string& target)
{
    return target + std::string(kUndoSuffix);
}

std::string UndoHeader(unsigned long long device, unsigned long long inode, std::size_t oldSize, std::size_t newSize)
{
    return std::string(kUndoMagic) + std::to_string(device) + " " + std::to_string(inode) + " " +
           std::to_string(oldSize) + " " + std::to_string(newSize) + "\n";
}

bool SaveUndoCopy(const std::string& target, int fd, const struct stat& info, std::string_view newData,
                  std::string* reason)
{
    const std::string name = UndoName(target);
    const auto fail = [&](int error) {
        *reason = "cannot keep the old contents in " + Quoted(name) + ": " + SystemReason(error);
        return false;
    };
    // Put in place, the copy would take the name from whatever has it.
    const FileStamp there = LinkStampOf(name);
    const FileStamp file = StampFrom(info);
    if (there.exists && !OursBeside(there, &file)) {
        *reason = "cannot keep the old contents in " + Quoted(name) + ": another user's file has that name";
        return false;
    }
    std::string copy;
    const int out = CreateCopyBeside(target, 0600, &copy);
    if (out < 0)
        return fail(errno);
    // Whoever may read the file may read what it held; no one else may
    // write it, or it would not be trusted.
    ::fchmod(out, info.st_mode & 0644);
    const auto oldSize = static_cast<std::size_t>(info.st_size);
    const std::string header =
        UndoHeader(static_cast<unsigned long long>(info.st_dev), info.st_ino, oldSize, newData.size());
    bool ok = WriteAll(out, header, 0);
    std::string block(kBlock, '\0');
    for (std::size_t at = 0; ok && at < oldSize; at += kBlock) {
        const std::size_t want = std::min(kBlock, oldSize - at);
        std::size_t got = 0;
        ok = ReadAllAt(fd, block.data(), want, static_cast<off_t>(at), &got);
        if (ok && got != want) {
            errno = EIO; // it shrank meanwhile: not the file described
            ok = false;
        }
        ok = ok && WriteAll(out, std::string_view(block.data(), want), static_cast<off_t>(header.size() + at));
    }
    ok = ok && WriteAll(out, newData, static_cast<off_t>(header.size() + oldSize));
    const bool written = ok && ::fsync(out) == 0;
    const int error = errno;
    const bool closed = ::close(out) == 0;
    if (!written || !closed || ::rename(copy.c_str(), name.c_str()) != 0) {
        const int why = written ? errno : error;
        ::unlink(copy.c_str());
        return fail(why);
    }
    SyncFolder(FolderOf(target));
    return true;
}

bool RestoreInterruptedUpdate(const std::string& target, std::size_t maxBytes, std::string* reason)
{
    const FileRead file = ReadRegularFile(target, maxBytes);
    const FoundUndo undo = FindUndoCopy(target, file, maxBytes);
    switch (undo.kind) {
    case FoundUndo::Kind::None:
    case FoundUndo::Kind::Kept:
        return true;
    case FoundUndo::Kind::Unreadable:
        *reason = undo.reason;
        return false;
    case FoundUndo::Kind::Applies:
        if (!WriteBack(target, file.stamp, undo.before, maxBytes, reason))
            return false;
        break;
    case FoundUndo::Kind::Stale:
        break;
    }
    if (::unlink(UndoName(target).c_str()) == 0)
        SyncFolder(FolderOf(target));
    return true;
}

FileRead ReadSettledFile(const std::string& path, std::size_t maxBytes)
{
    FileRead file = ReadRegularFile(path, maxBytes);
    FoundUndo undo = FindUndoCopy(path, file, maxBytes);
    if (undo.kind == FoundUndo::Kind::Applies)
        file.data = std::move(undo.before);
    return file;
}
