/*
 * Talks to the X server through xcb: reaches a display, asks the window manager to move, size or
 * layer a window or keep it off the taskbar, and reads or writes window properties. Messages to
 * the window manager carry atoms from Atom and go through SendToRoot to the root that Root finds;
 * they are requests, so sending one does not mean the window has changed. Queries block until the
 * server answers, and each reply is freed with std::free. No state is kept between calls, so the
 * caller's connection must stay open through each of them.
 */
#include "platform/linux/X11Session.h"

#include "platform/MessageText.h"

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <poll.h>

void XcbDisconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

XcbConnection ReachXDisplay(const std::string& display, std::string* reason)
{
    const char* variable = std::getenv("DISPLAY");
    const std::string name = !display.empty() ? display : variable != nullptr ? variable : "";
    if (name.empty()) {
        *reason = "DISPLAY is not set";
        return nullptr;
    }
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // early return below still releases that object through XcbDisconnect.
    XcbConnection connection(xcb_connect(name.c_str(), nullptr));
    if (xcb_connection_has_error(connection.get()) != 0) {
        *reason = "cannot connect to display " + Quoted(name);
        return nullptr;
    }
    return connection;
}

// The descriptor still belongs to the connection: it may be polled, as ServerHungUp does, but
// closing it or reading from it would break xcb's own use of it.
int ConnectionSocket(xcb_connection_t* connection)
{
    return xcb_get_file_descriptor(connection);
}

bool ServerHungUp(int socket)
{
    // POLLRDHUP is reported only when asked for, while POLLHUP and POLLERR come unasked. The zero
    // timeout makes this a glance that never waits, and nothing is read, so events already queued
    // stay there for their reader.
    pollfd watched{socket, POLLRDHUP, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

namespace {

// Costs a round trip to the server. The 0 (only_if_exists) has the server create a name it does
// not know yet, so XCB_ATOM_NONE means that the request failed, not that the name is unused.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The root window of `window`'s screen: a display may have more than one,
// and the program's windows are on the one the display names.
xcb_window_t Root(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    // Without a reply, as for a window that is already gone, the first screen's root stands in.
    const xcb_window_t root =
        tree != nullptr ? tree->root : xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::free(tree);
    return root;
}

// Looks for `feature` in the list the window manager publishes on the root. At most 1024 atoms are
// fetched; no reply or no such property counts as unsupported.
bool WmSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool found = false;
    // A property that does not exist answers with format 0, so this test also keeps the value from
    // being read as atoms when there is none.
    if (reply != nullptr && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == feature;
    }
    std::free(reply);
    return found;
}

// Whether the window manager lets `window` be moved (or sized, with
// `size`), as its _NET_WM_ALLOWED_ACTIONS say; a window manager that
// lists none is taken to allow it.
bool WmAllows(xcb_connection_t* connection, unsigned window, bool size)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, Atom(connection, "_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool allowed = true;
    if (reply != nullptr && reply->format == 32) {
        // Interned only once there is a list to search, which saves a round trip otherwise.
        const xcb_atom_t wanted = Atom(connection, size ? "_NET_WM_ACTION_RESIZE" : "_NET_WM_ACTION_MOVE");
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        allowed = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    std::free(reply);
    return allowed;
}

// A client message about `window` to the window manager, at the root of
// the window's screen.
void SendToRoot(xcb_connection_t* connection, xcb_window_t root, unsigned window, xcb_atom_t type,
                const std::uint32_t (&data)[5])
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    // The two masks together are what the EWMH asks for in root messages: the window manager is
    // the client that selects substructure redirect there. xcb_send_event takes exactly 32 bytes,
    // the size of this event structure.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // xcb only queues requests; without the flush the message could sit in the buffer until some
    // later call.
    xcb_flush(connection);
}

// Directions as the EWMH numbers them, sent as the third value of a _NET_WM_MOVERESIZE message.
constexpr std::uint32_t kMoveResizeSizeBottomRight = 4;
constexpr std::uint32_t kMoveResizeMove = 8;
constexpr std::uint32_t kMoveResizeCancel = 11;

} // namespace

void RequestSkipTaskbar(xcb_connection_t* connection, unsigned window)
{
    if (connection == nullptr || window == 0)
        return;
    // One _NET_WM_STATE message can change two states, so the taskbar and the pager go together.
    SendToRoot(connection, Root(connection, window), window, Atom(connection, "_NET_WM_STATE"),
               {1 /* _NET_WM_STATE_ADD */, Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                Atom(connection, "_NET_WM_STATE_SKIP_PAGER"), 1 /* from a normal application */, 0});
}

// True means the request was sent, not that the window manager acted on it. On false nothing was
// sent and the pointer grab is untouched, so the caller can still move the window itself.
bool RequestWmMoveResize(xcb_connection_t* connection, unsigned window, int rootX, int rootY, bool sizeBottomRight)
{
    if (connection == nullptr || window == 0)
        return false;
    const xcb_window_t root = Root(connection, window);
    const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
    // Openbox, for one, lists neither for an undecorated ordinary window
    // and then moves it hardly at all.
    if (moveResize == XCB_ATOM_NONE || !WmSupports(connection, root, moveResize) ||
        !WmAllows(connection, window, sizeBottomRight))
        return false;
    // The press's automatic grab must go, so the window manager can grab.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // Sent on the same connection after the ungrab, so the server handles the two in that order. A
    // negative position survives the cast as two's complement: -5 travels as 0xFFFFFFFB.
    SendToRoot(connection, root, window, moveResize,
               {static_cast<std::uint32_t>(rootX), static_cast<std::uint32_t>(rootY),
                sizeBottomRight ? kMoveResizeSizeBottomRight : kMoveResizeMove, 1 /* left button */,
                1 /* from a normal application */});
    return true;
}

// Ends a move or resize that RequestWmMoveResize started. Support is not asked about again, and
// the position is sent as zeros.
void CancelWmMoveResize(xcb_connection_t* connection, unsigned window)
{
    if (connection == nullptr || window == 0)
        return;
    SendToRoot(connection, Root(connection, window), window, Atom(connection, "_NET_WM_MOVERESIZE"),
               {0, 0, kMoveResizeCancel, 1, 1});
}

bool PointerButtonHeld(xcb_connection_t* connection, unsigned window)
{
    // The buttons' state is the same asked of any window, on any screen.
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, window), nullptr);
    // The mask also carries modifier keys, which must not count: 0x0110 (button 1 with Mod2) is
    // held, 0x0010 (Mod2 alone) is not.
    constexpr unsigned kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3 |
                                  XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5;
    // No reply counts as no button held.
    const bool held = pointer != nullptr && (pointer->mask & kButtons) != 0;
    std::free(pointer);
    return held;
}

// Position comes from translating the window's own corner to the root, because xcb_get_geometry
// places it relative to its parent, which may be the window manager's frame. `rect` is written
// only when both replies arrive.
bool WindowGeometry(xcb_connection_t* connection, unsigned window, DeviceRect* rect)
{
    if (connection == nullptr || window == 0)
        return false;
    // Placed on its own screen's root.
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    xcb_translate_coordinates_reply_t* place =
        size != nullptr ? xcb_translate_coordinates_reply(
                              connection, xcb_translate_coordinates(connection, window, size->root, 0, 0), nullptr)
                        : nullptr;
    const bool ok = place != nullptr && size != nullptr;
    if (ok)
        *rect = {place->dst_x, place->dst_y, size->width, size->height};
    std::free(place);
    std::free(size);
    return ok;
}

void ConfigureWindow(xcb_connection_t* connection, unsigned window, const DeviceRect& rect)
{
    if (connection == nullptr || window == 0)
        return;
    // The server reads the values in the order of the mask's bits, from the lowest up: x, y,
    // width, height. Reordering them here would swap them silently.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(rect.x), static_cast<std::uint32_t>(rect.y),
                                    static_cast<std::uint32_t>(rect.width), static_cast<std::uint32_t>(rect.height)};
    xcb_configure_window(connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection);
}

void OfferWmFunctions(xcb_connection_t* connection, unsigned window, bool fixed)
{
    if (connection == nullptr || window == 0)
        return;
    // flags: functions and decorations given; functions: resize (0x2) and
    // move (0x4) unless fixed, close (0x20); decorations: none.
    const std::uint32_t functions = (fixed ? 0x0U : 0x2U | 0x4U) | 0x20U;
    // The flag 0x2 makes the zero in the third field count as "no decorations"; without it that
    // field would be ignored. The functions are 0x26 for a window that may change and 0x20 for a
    // fixed one.
    const std::uint32_t hints[5] = {0x1 | 0x2, functions, 0, 0, 0};
    const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
    // The property's type is the same atom as its name.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, atom, 32, 5, hints);
    xcb_flush(connection);
}

// Gives callers elsewhere the file's own Atom. The 0 for a null connection equals XCB_ATOM_NONE,
// so both failures look alike.
unsigned NamedAtom(xcb_connection_t* connection, const char* name)
{
    return connection != nullptr ? Atom(connection, name) : 0;
}

bool WmSupportsLayers(xcb_connection_t* connection, unsigned window)
{
    if (connection == nullptr || window == 0)
        return false;
    const xcb_window_t root = Root(connection, window);
    // Both are required, since RequestLayer may be asked for either.
    return WmSupports(connection, root, Atom(connection, "_NET_WM_STATE_ABOVE")) &&
           WmSupports(connection, root, Atom(connection, "_NET_WM_STATE_BELOW"));
}

// `layer` is 0 for normal, 1 for above and anything else for below, the numbers WmLayer returns.
void RequestLayer(xcb_connection_t* connection, unsigned window, int layer)
{
    if (connection == nullptr || window == 0)
        return;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t above = Atom(connection, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t below = Atom(connection, "_NET_WM_STATE_BELOW");
    constexpr std::uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1;
    // The other state goes first: a window is never above and below at once.
    const xcb_window_t root = Root(connection, window);
    // Layer 1 removes below and layer 2 removes above; layer 0 removes both in this one message
    // and needs no second.
    SendToRoot(connection, root, window, state,
               {kRemove, layer == 1 ? below : above, layer == 0 ? below : 0, kFromApplication, 0});
    if (layer != 0)
        SendToRoot(connection, root, window, state, {kAdd, layer == 1 ? above : below, 0, kFromApplication, 0});
    xcb_flush(connection);
}

// Reads back the state listed on the window itself, so it may lag behind a RequestLayer that the
// window manager has not handled yet. A failed query reads as 0, like a normal window.
int WmLayer(xcb_connection_t* connection, unsigned window)
{
    if (connection == nullptr || window == 0)
        return 0;
    const xcb_atom_t above = Atom(connection, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t below = Atom(connection, "_NET_WM_STATE_BELOW");
    const auto cookie =
        xcb_get_property(connection, 0, window, Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    int layer = 0;
    if (reply != nullptr && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        // Above wins whatever the order: {below, above} goes 2 then 1, and {above, below} stays at
        // 1.
        for (int i = 0; i < count; ++i)
            layer = atoms[i] == above ? 1 : atoms[i] == below && layer == 0 ? 2 : layer;
    }
    std::free(reply);
    return layer;
}

// Returns true only when the hints were rewritten. `evenIfRight` forces that even where neither
// the increments nor the base size need it.
bool ClearResizeIncrement(xcb_connection_t* connection, unsigned window, bool evenIfRight)
{
    if (connection == nullptr || window == 0)
        return false;
    // ICCCM's WM_SIZE_HINTS: flags, then 17 fields of 32 bits.
    constexpr std::uint32_t kBaseSize = 1U << 8, kResizeInc = 1U << 6;
    constexpr int kFields = 18, kIncWidth = 9, kIncHeight = 10, kBaseWidth = 15, kBaseHeight = 16;
    const auto cookie =
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, kFields);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    // Only the full 72 bytes will do: the base size is in fields 15 and 16, which a shorter
    // property would not hold.
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply) != kFields * 4) {
        std::free(reply);
        return false;
    }
    std::uint32_t hints[kFields];
    // Copied out so that the reply can be freed before the fields are examined and changed.
    std::memcpy(hints, xcb_get_property_value(reply), sizeof hints);
    std::free(reply);
    // The fields are fetched unsigned, but sizes are signed: 0xFFFFFFFF has to read as -1 for the
    // test of a negative base.
    const auto field = [&](int i) { return static_cast<std::int32_t>(hints[i]); };
    // Increments of 1 by 1 restrict nothing, so they are left as they are.
    const bool increment = (hints[0] & kResizeInc) != 0 && (field(kIncWidth) != 1 || field(kIncHeight) != 1);
    const bool negativeBase = (hints[0] & kBaseSize) != 0 && (field(kBaseWidth) < 0 || field(kBaseHeight) < 0);
    if (!increment && !negativeBase && !evenIfRight)
        return false;
    // Only these two bits go, and the other hints keep theirs: flags of 0x150 become 0x010, which
    // still announces the minimum size.
    hints[0] &= ~(kResizeInc | kBaseSize);
    for (const int i : {kIncWidth, kIncHeight, kBaseWidth, kBaseHeight})
        hints[i] = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        kFields, hints);
    xcb_flush(connection);
    return true;
}

// Sets the property on the window directly, with no message to the root; it is for a compositing
// manager to act on. Values outside 0 to 255 are clamped, so 300 is fully opaque.
void SetWindowOpacity(xcb_connection_t* connection, unsigned window, int alpha)
{
    if (connection == nullptr || window == 0)
        return;
    // The byte repeated: 192 is 0xC0C0C0C0, as Qt writes it.
    const auto byte = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    // Scales the byte to the full 32-bit range without rounding: 0 stays 0 and 255 gives
    // 0xFFFFFFFF.
    const std::uint32_t value = byte * 0x01010101U;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_WINDOW_OPACITY"),
                        XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(connection);
}
