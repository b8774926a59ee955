/*
 * Probes for a Wayland compositor by connecting to its socket and closing the connection again,
 * without speaking the protocol. ReachWaylandDisplay builds the socket path from the environment,
 * and while still connected asks the kernel who is at the other end. That name can then be handed
 * to XwaylandShowsPoorly, which also consults the session's environment variables.
 */
#include "platform/linux/WaylandSession.h"

#include "platform/MessageText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The name of the program at the other end of a connected socket, from the
// kernel's record of who opened it; empty where it cannot be told (another
// user's, or another process namespace's).
std::string PeerName(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0)
        return {};
    // The kernel cuts comm to 15 characters, so longer program names arrive shortened. If the file
    // cannot be opened, getline leaves the name empty.
    std::ifstream comm("/proc/" + std::to_string(peer.pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

bool SessionIsSway()
{
    const char* socket = std::getenv("SWAYSOCK");
    if (socket != nullptr && *socket != '\0')
        return true;
    // A list of names, separated by colons.
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    std::string_view rest = desktops != nullptr ? desktops : "";
    while (!rest.empty()) {
        const std::string_view name = rest.substr(0, rest.find(':'));
        if (name == "sway")
            return true;
        // Drops the name and its colon: "wlroots:sway" loses 8 characters and leaves "sway". The
        // last name has no colon, so min stops the removal at the end of the text.
        rest.remove_prefix(std::min(rest.size(), name.size() + 1));
    }
    return false;
}

} // namespace

WaylandDisplay ReachWaylandDisplay()
{
    WaylandDisplay result;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const std::string display = name != nullptr && *name != '\0' ? name : "wayland-0";
    std::string path = display;
    if (display.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') {
            result.reason = "no Wayland display (XDG_RUNTIME_DIR is not set)";
            return result;
        }
        path = std::string(runtime) + "/" + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with the 108 bytes Linux gives sun_path, 107 characters
    // pass and 108 are refused.
    if (path.size() >= sizeof address.sun_path) {
        result.reason = "no Wayland display (its socket path is too long)";
        return result;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    result.reachable = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Taken at once, because PeerName and close may overwrite errno before the reason is built.
    const int error = errno;
    if (result.reachable)
        result.compositor = PeerName(fd);
    if (fd >= 0)
        ::close(fd);
    if (!result.reachable)
        result.reason = "no Wayland display " + Quoted(display) + " (" + std::strerror(error) + ")";
    return result;
}

bool XwaylandShowsPoorly(const std::string& compositor)
{
    return SessionIsSway() || compositor == "sway" || compositor == "weston";
}
