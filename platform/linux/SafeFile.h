#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reading and replacing the program's own small files (settings, snapshots)
// so that nothing blocks on a FIFO or device, nothing is read without bound,
// nothing but a regular file is ever replaced, and a failed or interrupted
// write never leaves a torn file behind. Reasons are one line, in the
// system's words where the system gave one.

// One version of a file: a replacement makes a new inode, an update in
// place moves the size or the change time.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of what `path` names, links followed; `exists` is false when
// nothing can be looked at there.
FileStamp StampOf(const std::string& path);
// The same of the name itself: a symbolic link's own.
FileStamp LinkStampOf(const std::string& path);

// The folder part of a path: "." for a bare name, "/" at the root.
std::string FolderOf(const std::string& path);

struct FileRead {
    enum class Status { Ok, Missing, Refused };
    Status status = Status::Missing;
    std::string data;   // for Ok
    std::string reason; // for Refused
};

// Opens the regular file at `path` (links followed) for reading, never in
// a way that could block (a FIFO) or act (a device): the descriptor, or -1
// with the reason in *reason and errno ENOENT when there is no such file.
int OpenRegularFile(const std::string& path, std::string* reason);

// The contents of the regular file at `path` (links followed) if it holds
// at most `maxBytes`. Anything else is Refused with the reason, and is never
// opened in a way that could block (a FIFO, a device) or read past the limit.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

// The path that `path` finally names once symbolic links are followed, even
// when the last one dangles (then the file is yet to be made there).
bool ResolveLinks(const std::string& path, std::string* target, std::string* reason);

// Makes the folder and every missing folder above it (mode 0700).
bool MakeFolders(const std::string& folder, std::string* reason);

// Replaces the regular file that `path` names (links followed) with `data`,
// or makes it: either the file holds exactly `data` afterwards and true is
// returned, or it holds what it held before. The copy is written, flushed
// and synced beside the file, then renamed over it, and the folder synced.
// The file keeps its mode and owner. A file with several hard links, or
// whose owner a copy cannot take, is updated in place so that the links
// and the owner stay: its old contents are first kept beside it in an undo
// copy (<file>.undo), which undoes the update if it fails or is cut short.
// Refused: anything but a regular file, and a file without any write
// permission (made read-only).
bool ReplaceFile(const std::string& path, std::string_view data, std::string* reason);

// Puts back the contents an update in place of `target` had before, where
// one was cut short (killed, or its own undoing failed), and removes the
// undo copy. True when there is nothing left to undo. Only for a caller
// that knows no replacement of `target` is running, e.g. under its lock.
bool RestoreInterruptedUpdate(const std::string& target, std::string* reason);

// As ReadRegularFile, but the contents the file had before an update in
// place that was cut short, where there is one: what readers see while no
// update runs is always a whole version of the file.
FileRead ReadSettledFile(const std::string& path, std::size_t maxBytes);

// Removes the copies that replacements of `target` left when they were
// interrupted (killed between writing and renaming). Only for a caller that
// knows no replacement of `target` is running, e.g. under its lock.
void RemoveLeftoverCopies(const std::string& target);
