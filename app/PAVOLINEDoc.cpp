/*
 * Accepts a path that opens for reading and is no directory; the contents are not read and no
 * descriptor stays open.
 */
#include "app/PAVOLINEDoc.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CPAVOLINEDoc::OnOpenDocument(const std::string& path, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Opening a directory read-only succeeds, so its type is asked for separately.
    const bool isDirectory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    ::close(fd);
    if (isDirectory) {
        *error = std::strerror(EISDIR);
        return false;
    }
    return true;
}
