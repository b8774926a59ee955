#pragma once

#include <cstdint>
#include <memory>

using Display = struct _XDisplay;

// The X11 window's OpenGL context, on a connection to the display server
// of its own. Qt reads its connection on a thread of its own, so a reply
// the driver waits for there (one at every present) wakes that thread and
// then this one; on a connection of its own the driver reads its replies
// itself, and between two frames nothing wakes the clock but its timer.
// The context is current from creation until it is destroyed.
class CGlxWindowContext {
public:
    enum class Failure { Nothing, Choose, Set };

    // For `window`, created by Qt on its connection `toolkit` with the
    // visual the context is then chosen for. Null, with the step that
    // failed, where the display server or the driver offers none.
    static std::unique_ptr<CGlxWindowContext> Create(Display* toolkit, unsigned long window, Failure& failure);
    ~CGlxWindowContext();
    CGlxWindowContext(const CGlxWindowContext&) = delete;
    CGlxWindowContext& operator=(const CGlxWindowContext&) = delete;

    // Presents the frame; where the window manager asked to be told when
    // a frame of the window's new size is there (_NET_WM_SYNC_REQUEST:
    // a compositing one holds the next step of a resize until then), tells
    // it, as Qt does after a frame of its own context.
    void SwapBuffers();
    // A client message Qt received for the window (its type, its data).
    void OnClientMessage(unsigned long type, const std::uint32_t data[5]);
    // Qt has taken the window's new size.
    void OnResized();

private:
    struct Connection;
    explicit CGlxWindowContext(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> m_connection;
    std::uint64_t m_syncValue = 0;
    enum class Sync { Idle, Asked, AskedAndResized } m_sync = Sync::Idle;
};
