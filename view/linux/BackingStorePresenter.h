#pragma once

#include "view/FrameDamage.h"

#include <QBackingStore>

#include <vector>

class QWindow;

// Puts frames drawn off-screen (by the current context, into its colour
// buffer) on a window of the toolkit's own surface, through Qt's backing
// store: where the display server composes the window itself (a Wayland
// compositor), only the rectangle drawn is copied and the compositor is
// told that it alone changed (Qt's shared-memory buffers, damaged by the
// rectangle), where the driver's own window surface would send a whole
// buffer for every frame. The colours read are taken as they are
// (premultiplied where the window has alpha).
class CBackingStorePresenter {
public:
    explicit CBackingStorePresenter(QWindow* window) : m_store(window) {}

    // `part` (as glScissor takes it, from the bottom-left corner) of the
    // frame of `width` x `height` device pixels onto the window.
    void Present(const PixelRect& part, int width, int height);

private:
    QBackingStore m_store;
    std::vector<unsigned char> m_rows; // the part as read, bottom row first
};
