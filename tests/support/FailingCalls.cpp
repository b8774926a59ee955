// Preloaded into a test's child process (LD_PRELOAD), makes one system call
// fail or kills the process there, as a failing disk or a sudden end would,
// or holds the process there for a second, as a busy machine can:
//   FAILING_CALL=NAME:N:error  the N-th call of NAME fails (EIO; EFBIG for
//                              the writes, as a file-size limit makes it)
//   FAILING_CALL=NAME:N:kill   the process is killed at the N-th call
//   FAILING_CALL=NAME:N:pause  the N-th call waits a second, then goes on
//   FAILING_CALL=NAME:N:hold   the N-th call waits until the test removes
//                              FAILING_CALL_MARK (ten seconds at most)
// NAME is one of pwrite, ftruncate, fsync, fallocate, rename, unlink, or
// writev, which counts only the writes to an X display's socket. When the
// call is reached, the file FAILING_CALL_MARK is made, so that a test can
// tell a fault that happened from one the program never got to, and act
// while the program is held there.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct Fault {
    enum class Action { Error, Kill, Pause, Hold };
    std::string name;
    long at = 0;
    Action action = Action::Error;
};

const Fault& TheFault()
{
    static const Fault fault = [] {
        Fault f;
        const char* text = std::getenv("FAILING_CALL");
        if (text == nullptr)
            return f;
        const std::string s = text;
        const auto first = s.find(':'), second = s.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            return f;
        f.name = s.substr(0, first);
        f.at = std::atol(s.substr(first + 1, second - first - 1).c_str());
        const std::string action = s.substr(second + 1);
        f.action = action == "kill"    ? Fault::Action::Kill
                   : action == "pause" ? Fault::Action::Pause
                   : action == "hold"  ? Fault::Action::Hold
                                       : Fault::Action::Error;
        return f;
    }();
    return fault;
}

// Whether this call is the one to fail (killing the process if so asked).
bool Strikes(const char* name, int error)
{
    static const char* const kNames[] = {"pwrite", "ftruncate", "fsync", "fallocate", "rename", "unlink", "writev"};
    static std::atomic<long> counts[std::size(kNames)];
    const Fault& fault = TheFault();
    if (fault.name != name)
        return false;
    long n = 0;
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (std::strcmp(kNames[i], name) == 0)
            n = ++counts[i];
    if (n != fault.at)
        return false;
    const char* mark = std::getenv("FAILING_CALL_MARK");
    if (mark != nullptr)
        ::close(::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    switch (fault.action) {
    case Fault::Action::Kill:
        ::raise(SIGKILL);
        break;
    case Fault::Action::Pause:
        ::sleep(1);
        return false;
    case Fault::Action::Hold:
        for (int i = 0; i < 1000 && mark != nullptr && ::access(mark, F_OK) == 0; ++i)
            ::usleep(10000);
        return false;
    case Fault::Action::Error:
        break;
    }
    errno = error;
    return true;
}

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Whether `fd` is connected to an X display's socket, in the file system
// or in the abstract namespace.
bool ToAnXDisplay(int fd)
{
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX ||
        length <= offsetof(sockaddr_un, sun_path) + 1)
        return false;
    const std::size_t skip = peer.sun_path[0] == '\0' ? 1 : 0; // the abstract namespace's mark
    const std::string path(peer.sun_path + skip, length - offsetof(sockaddr_un, sun_path) - skip);
    return path.find("/tmp/.X11-unix/X") != std::string::npos;
}

} // namespace

extern "C" {

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    if (Strikes("pwrite", EFBIG))
        return -1;
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return next(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset)
{
    return pwrite(fd, buffer, count, offset);
}

int ftruncate(int fd, off_t length)
{
    if (Strikes("ftruncate", EFBIG))
        return -1;
    static const auto next = Next<int (*)(int, off_t)>("ftruncate");
    return next(fd, length);
}

int ftruncate64(int fd, off_t length)
{
    return ftruncate(fd, length);
}

int fsync(int fd)
{
    if (Strikes("fsync", EIO))
        return -1;
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    if (Strikes("fallocate", ENOSPC))
        return -1;
    static const auto next = Next<int (*)(int, int, off_t, off_t)>("fallocate");
    return next(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off_t offset, off_t length)
{
    return fallocate(fd, mode, offset, length);
}

int rename(const char* from, const char* to)
{
    if (Strikes("rename", EIO))
        return -1;
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

int unlink(const char* path)
{
    if (Strikes("unlink", EIO))
        return -1;
    static const auto next = Next<int (*)(const char*)>("unlink");
    return next(path);
}

ssize_t writev(int fd, const iovec* vector, int count)
{
    if (ToAnXDisplay(fd) && Strikes("writev", EIO))
        return -1;
    static const auto next = Next<ssize_t (*)(int, const iovec*, int)>("writev");
    return next(fd, vector, count);
}

} // extern "C"
