#include "platform/linux/WaylandSession.h"

#include "platform/MessageText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

bool CanReachWaylandDisplay(std::string* reason)
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const std::string display = name != nullptr && *name != '\0' ? name : "wayland-0";
    std::string path = display;
    if (display.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') {
            *reason = "no Wayland display (XDG_RUNTIME_DIR is not set)";
            return false;
        }
        path = std::string(runtime) + "/" + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        *reason = "no Wayland display (its socket path is too long)";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        *reason = "no Wayland display " + Quoted(display) + " (" + std::strerror(error) + ")";
    return ok;
}
