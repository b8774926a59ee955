/*
 * Talks to the X server and, through it, to the window manager. CanReachXDisplay opens a
 * connection of its own and closes it again; the other calls use a connection and window the
 * caller owns and do nothing for a null connection or window 0. Both requests to the window
 * manager take the same path: atoms are looked up by name, a client message is filled in, sent to
 * the root window and flushed. No answer to such a message is awaited, so success means sent, not
 * carried out.
 */
#include "platform/X11Session.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

bool CanReachXDisplay(std::string* reason)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        *reason = "DISPLAY is not set";
        return false;
    }
    // xcb_connect returns an object even when it fails, so the error has to be asked for
    // separately and the object is disconnected in either case.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!ok)
        *reason = std::string("cannot connect to display ") + display;
    return ok;
}

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back only
    // when the request itself failed. Each call waits for a round trip, and the reply is ours to
    // free.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

void RequestSkipTaskbar(xcb_connection_t* connection, unsigned window)
{
    if (connection == nullptr || window == 0)
        return;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(connection, "_NET_WM_STATE");
    event.data.data32[0] = 1; // _NET_WM_STATE_ADD
    event.data.data32[1] = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    event.data.data32[2] = Atom(connection, "_NET_WM_STATE_SKIP_PAGER");
    event.data.data32[3] = 1; // from a normal application
    // A window manager selects SubstructureRedirect on the root window; with these masks the event
    // reaches it there and not the window's own client.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

namespace {

bool WmSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool found = false;
    // A root window without the property gives a reply of format 0, which counts as not supported.
    if (reply != nullptr && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and an atom takes four: 12 bytes are 3 atoms. The request above
        // reads at most 1024 of them.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == feature;
    }
    std::free(reply);
    return found;
}

} // namespace

bool RequestWmMoveResize(xcb_connection_t* connection, unsigned window, int rootX, int rootY, bool sizeBottomRight)
{
    if (connection == nullptr || window == 0)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
    // Atom creates missing names, so a valid atom proves nothing about the window manager; its own
    // list of features decides. This comes before the ungrab, so a false return leaves the
    // caller's grab in place.
    if (moveResize == XCB_ATOM_NONE || !WmSupports(connection, screen->root, moveResize))
        return false;
    // The press's automatic grab must go, so the window manager can grab.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = moveResize;
    event.data.data32[0] = static_cast<std::uint32_t>(rootX);
    event.data.data32[1] = static_cast<std::uint32_t>(rootY);
    event.data.data32[2] = sizeBottomRight ? 4 : 8; // _NET_WM_MOVERESIZE_SIZE_BOTTOMRIGHT : _MOVE
    event.data.data32[3] = 1;                       // left button
    event.data.data32[4] = 1;                       // from a normal application
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    return true;
}

bool WindowRootPosition(xcb_connection_t* connection, unsigned window, int* x, int* y)
{
    if (connection == nullptr || window == 0)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Translates the window's own corner (0, 0) to root coordinates. The reply is null when the
    // server reports an error, for instance for a window already destroyed; *x and *y then keep
    // their values.
    xcb_translate_coordinates_reply_t* reply =
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
    if (reply == nullptr)
        return false;
    *x = reply->dst_x;
    *y = reply->dst_y;
    std::free(reply);
    return true;
}
