#include "platform/linux/RegularFile.h"

#include "platform/linux/FileIo.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::string& path, std::string* reason, Links links)
{
    const auto fail = [&](int error, std::string why) {
        *reason = std::move(why);
        errno = error;
        return -1;
    };
    // Looked at before it is opened: opening a device can have effects of
    // its own, and opening a FIFO for reading waits for a writer.
    const bool follow = links == Links::Follow;
    struct stat info {};
    if ((follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
        return fail(errno, SystemReason(errno));
    if (!S_ISREG(info.st_mode))
        return fail(EINVAL, NotRegular(info));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // A link put there since it was looked at, where none is followed.
        const int error = errno;
        return error == ELOOP ? fail(EINVAL, "not a regular file") : fail(error, SystemReason(error));
    }
    // The name may have been pointed elsewhere in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(EINVAL, NotRegular(info));
    }
    return fd;
}

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes, Links links)
{
    FileRead result;
    const auto refuse = [&](std::string reason) {
        result.status = FileRead::Status::Refused;
        result.reason = std::move(reason);
        result.data.clear();
        return result;
    };
    std::string why;
    const int fd = OpenRegularFile(path, &why, links);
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
    result.stamp = StampFrom(info);
    return result;
}
