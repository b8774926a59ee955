#pragma once

#include <string>

struct stat;

// One version of a file: a replacement makes a new inode, an update in
// place moves the size or the change time.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    // Who owns it, and who may write it (the permission bits).
    unsigned owner = 0;
    unsigned mode = 0;
    bool operator==(const FileStamp&) const = default;

    // Whether both name the same file (device and inode), whatever its
    // contents.
    bool SameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }
};

FileStamp StampFrom(const struct stat& info);
// The stamp of what `path` names, links followed; `exists` is false when
// nothing can be looked at there.
FileStamp StampOf(const std::string& path);
// The same of the name itself: a symbolic link's own.
FileStamp LinkStampOf(const std::string& path);
