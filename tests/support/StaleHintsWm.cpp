/*
 * Runs a bare window manager on a thread of its own, which alone uses the X connection and the
 * hints it last read. The constructor starts that thread and waits until it holds the root window
 * or has given up; from then on Run() answers map, property and configure events one at a time.
 * The test's thread meets it only through atomics: m_stop ends the loop, while m_ok and the two
 * increments report back.
 */
#include "tests/support/StaleHintsWm.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <poll.h>
#include <xcb/xcb.h>

namespace {

// ICCCM's WM_SIZE_HINTS: flags, then 17 fields; the base size and the
// resize increment where their flags say so.
struct SizeHints {
    // The defaults stand for hints that are missing or unset: with an increment of 1, Rounded()
    // returns lengths unchanged.
    int baseWidth = 0, baseHeight = 0;
    int incWidth = 1, incHeight = 1;
};

// Asks the server and blocks for the answer. A missing property, a failed request or one of
// another size gives the defaults, so callers need no error path.
SizeHints ReadHints(xcb_connection_t* c, xcb_window_t w)
{
    SizeHints h;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 18 * 4) {
        std::int32_t f[18];
        std::memcpy(f, xcb_get_property_value(reply), sizeof f);
        // Bit 8 is PBaseSize and bit 6 PResizeInc; a field whose flag is clear may hold anything
        // and is not read.
        if ((f[0] & (1 << 8)) != 0) {
            h.baseWidth = f[15];
            h.baseHeight = f[16];
        }
        // Both increments must be positive or neither is taken: 8 by 0 leaves 1 by 1.
        if ((f[0] & (1 << 6)) != 0 && f[9] > 0 && f[10] > 0) {
            h.incWidth = f[9];
            h.incHeight = f[10];
        }
    }
    std::free(reply);
    return h;
}

// A length as fluxbox makes it: the base and a whole number of increments.
std::uint32_t Rounded(int length, int base, int increment)
{
    // With base 5 and increment 20, a length of 210 gives 5 + 205 / 20 * 20 = 205. An increment of
    // 1 skips the base altogether.
    return static_cast<std::uint32_t>(increment > 1 ? base + (length - base) / increment * increment : length);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

// Waits at most about 5 s (500 times 10 ms), less once Run() sets either flag.
StaleHintsWm::StaleHintsWm(const QString& display) : m_display(display)
{
    m_thread = std::thread([this] { Run(); });
    for (int i = 0; i < 500 && !m_ok && !m_stop; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The join must come before the members go, since Run() uses them through `this`.
StaleHintsWm::~StaleHintsWm()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void StaleHintsWm::Run()
{
    xcb_connection_t* c = xcb_connect(m_display.toLatin1().constData(), nullptr);
    // xcb_connect returns an object even on failure, and that too has to be disconnected. Setting
    // m_stop ends the constructor's wait early.
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        m_stop = true;
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // X lets one client at a time select substructure redirection on the root. The checked request
    // makes the refusal come back here as an error.
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &rootMask));
    if (error != nullptr) { // another window manager
        std::free(error);
        xcb_disconnect(c);
        m_stop = true;
        return;
    }
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    // Set only once the redirection is in force, so a window mapped after the constructor returns
    // with Ok() true comes here as a map request.
    m_ok = true;
    SizeHints hints;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (!m_stop) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        // With no event queued, sleep on the socket for at most 50 ms, so that m_stop is looked at
        // again soon.
        if (event == nullptr) {
            ::poll(&fd, 1, 50);
            continue;
        }
        // The top bit only marks events sent by another client; without the mask those would match
        // no case.
        switch (event->response_type & 0x7F) {
        case XCB_MAP_REQUEST: {
            const xcb_window_t w = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
            hints = ReadHints(c, w);
            m_incrementAtTaking = hints.incWidth;
            m_increment = hints.incWidth;
            // The program mends the hints meanwhile, before this listens.
            for (int i = 0; i < 500 && ReadHints(c, w).incWidth != 1; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // What the wait read is thrown away: `hints` still holds the values from taking the
            // window. Selecting property changes only now means that the rewrite during the wait
            // brings no event, and the old increment stays in use until the hints are written
            // again.
            const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
            xcb_map_window(c, w);
            const std::uint32_t state[2] = {1, 0}; // NormalState, no icon
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, wmState, wmState, 32, 2, state);
            xcb_flush(c);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (p->atom == XCB_ATOM_WM_NORMAL_HINTS) {
                hints = ReadHints(c, p->window);
                m_increment = hints.incWidth;
            }
            break;
        }
        // Passes on position and size only. The values must be packed in the order of their mask
        // bits, without gaps: a request for width and height alone puts them in values[0] and
        // values[1].
        case XCB_CONFIGURE_REQUEST: {
            const auto* r = reinterpret_cast<xcb_configure_request_event_t*>(event);
            std::uint32_t values[4];
            int n = 0;
            std::uint16_t mask = 0;
            if ((r->value_mask & XCB_CONFIG_WINDOW_X) != 0) {
                mask |= XCB_CONFIG_WINDOW_X;
                values[n++] = static_cast<std::uint32_t>(r->x);
            }
            if ((r->value_mask & XCB_CONFIG_WINDOW_Y) != 0) {
                mask |= XCB_CONFIG_WINDOW_Y;
                values[n++] = static_cast<std::uint32_t>(r->y);
            }
            if ((r->value_mask & XCB_CONFIG_WINDOW_WIDTH) != 0) {
                mask |= XCB_CONFIG_WINDOW_WIDTH;
                // Uses the hints read last, whichever window asks: with base 0 and increment 10, a
                // width of 305 becomes 300.
                values[n++] = Rounded(r->width, hints.baseWidth, hints.incWidth);
            }
            if ((r->value_mask & XCB_CONFIG_WINDOW_HEIGHT) != 0) {
                mask |= XCB_CONFIG_WINDOW_HEIGHT;
                values[n++] = Rounded(r->height, hints.baseHeight, hints.incHeight);
            }
            xcb_configure_window(c, r->window, mask, values);
            xcb_flush(c);
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    xcb_disconnect(c);
}
