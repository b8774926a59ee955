/*
 * Wraps system calls so that callers see whole results: the transfer loops carry on after short
 * counts and signals, and failures leave errno for SystemReason to put into words. Offsets are
 * passed explicitly, so the descriptor's own position is neither used nor moved.
 */
#include "platform/linux/FileIo.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // 2097152 gives "2 MiB"; 1500000 is no whole number of MiB and is given in bytes.
    if (maxBytes % (1024 * 1024) == 0)
        return "larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

bool WriteAll(int fd, std::string_view data, off_t offset)
{
    while (!data.empty()) {
        const ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, and trying again could loop forever.
            if (n == 0)
                errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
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
        // The end of the file counts as success; the caller sees it by *got being less than size.
        if (n == 0)
            break;
        *got += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
