/*
 * Relays X connections between a display number of its own and the real display, and refuses some
 * of them as the mode says. The constructor binds the listening socket and starts a thread in
 * Serve, which polls the stop pipe, the listener and both ends of each link, copying bytes as they
 * come. The destructor wakes that thread through the pipe and joins it before closing the
 * descriptors it polls. While it runs, the held connections are guarded by a mutex and the refusal
 * count is atomic, as HangUp changes both from the caller's thread.
 */
#include "tests/support/ResettingXServer.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long a reset turns clients away.
constexpr auto kResetTime = std::chrono::milliseconds(1000);

// The abstract socket an X server on display `number` listens on.
sockaddr_un XSocket(int number, socklen_t* length)
{
    // The first byte of sun_path stays zero, which marks an abstract name. Every byte the length
    // counts belongs to the name, so it must stop at the last character: for display 700, 1 + 19
    // bytes after the family field.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    name.copy(address.sun_path + 1, sizeof address.sun_path - 2);
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

struct Link {
    int client;
    int server;
};

} // namespace

// Expects a local display name: ":1.0" loses its colon and screen and gives 1.
ResettingXServer::ResettingXServer(const QString& realDisplay, Mode mode)
    : m_realNumber(realDisplay.mid(1).section('.', 0, 0).toInt()), m_mode(mode)
{
    // A display number no X server here uses; xcb tries the abstract
    // socket first, so nothing needs to appear in /tmp/.X11-unix.
    for (int number = 700; number < 800 && m_listen < 0; ++number) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        socklen_t length = 0;
        const sockaddr_un address = XSocket(number, &length);
        // Both checks are needed: a server may own the socket file without the abstract name.
        if (::access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) != 0 &&
            ::bind(s, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(s, 16) == 0) {
            m_listen = s;
            m_number = number;
        } else {
            ::close(s);
        }
    }
    if (m_listen < 0 || ::pipe2(m_stop, O_CLOEXEC) != 0)
        return;
    m_thread = std::thread([this] { Serve(); });
}

ResettingXServer::~ResettingXServer()
{
    if (m_thread.joinable()) {
        (void)!::write(m_stop[1], "x", 1);
        m_thread.join();
    }
    for (int fd : {m_listen, m_stop[0], m_stop[1]})
        if (fd >= 0)
            ::close(fd);
    HangUp();
}

void ResettingXServer::HangUp()
{
    const std::lock_guard guard(m_heldMutex);
    for (const int fd : m_held) {
        ::close(fd);
        ++m_turnedAway;
    }
    m_held.clear();
}

void ResettingXServer::Serve()
{
    using Clock = std::chrono::steady_clock;
    std::vector<Link> links;
    int accepted = 0;
    // Starts at the clock's epoch, so no client falls inside a reset before a first link has
    // ended.
    Clock::time_point resetEnds{};
    for (;;) {
        // Entries 0 and 1 are fixed. Link i has its client at 2 + 2 * i and its server right
        // after, so link 1 is at 4 and 5.
        std::vector<pollfd> fds{{m_stop[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const Link& l : links) {
            fds.push_back({l.client, POLLIN, 0});
            fds.push_back({l.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents != 0)
            break;
        // Pass on what either side sent; a side that closed ends its link.
        bool closed = false;
        for (std::size_t i = 0; i < links.size(); ++i) {
            for (int side = 0; side < 2; ++side) {
                const pollfd& f = fds[2 + 2 * i + side];
                // If the client side has just ended the link, both descriptors are closed and the
                // server side must not be read.
                if (f.revents == 0 || links[i].client < 0)
                    continue;
                char buffer[65536];
                const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
                const int to = side == 0 ? links[i].server : links[i].client;
                bool ok = n > 0;
                for (ssize_t done = 0; ok && done < n;) {
                    const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
                    ok = w > 0;
                    done += w;
                }
                if (!ok) {
                    ::close(links[i].client);
                    ::close(links[i].server);
                    links[i].client = -1;
                    closed = true;
                }
            }
        }
        // Erased only after the loop, which matches links to fds by index.
        std::erase_if(links, [](const Link& l) { return l.client < 0; });
        if (closed && links.empty())
            resetEnds = Clock::now() + kResetTime;
        // Comes after the links, so a client that arrives in the same round as the last one leaves
        // is already inside the reset.
        if (fds[1].revents != 0) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Outside Resets only the first connection passes, and it counts even if the real
            // display then cannot be reached.
            const bool turnAway = m_mode == Mode::Resets ? Clock::now() < resetEnds : accepted > 0;
            ++accepted;
            if (turnAway && m_mode == Mode::HangsUpLater) {
                const std::lock_guard guard(m_heldMutex);
                m_held.push_back(client);
                continue;
            }
            // A refused client gets no server socket and so takes the same branch as one whose
            // real display does not answer; both count as turned away.
            const int server = turnAway ? -1 : ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            socklen_t length = 0;
            const sockaddr_un address = XSocket(m_realNumber, &length);
            if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
                ++m_turnedAway;
                ::close(client);
                if (server >= 0)
                    ::close(server);
                continue;
            }
            links.push_back({client, server});
        }
    }
    for (const Link& l : links) {
        ::close(l.client);
        ::close(l.server);
    }
}
