/*
 * Turns what stat and lstat report into FileStamp values that can be compared whole. StampOf and
 * LinkStampOf differ only in whether a final symbolic link is followed, and both go through
 * StampFrom.
 */
#include "platform/linux/FileStamp.h"

#include <sys/stat.h>

FileStamp StampFrom(const struct stat& info)
{
    // Times become whole nanoseconds: 2 s and 5 ns give 2000000005. The mask drops the file type
    // bits.
    return {true,
            static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino),
            static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
            static_cast<long long>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec,
            static_cast<unsigned>(info.st_uid),
            static_cast<unsigned>(info.st_mode & 07777)};
}

FileStamp StampOf(const std::string& path)
{
    struct stat info {};
    // Any failure, not just a missing file, gives the default stamp, so two failed looks compare
    // equal.
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return StampFrom(info);
}

FileStamp LinkStampOf(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return {};
    return StampFrom(info);
}
