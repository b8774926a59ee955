/*
 * Asks GLX about whatever context is current on the calling thread: whether part of its back
 * buffer can be copied to the window, and how large its drawable is. Without a current one both
 * functions return an empty result.
 */
#include "view/linux/GlxDrawable.h"

#include <GL/glx.h>

#include <string_view>

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

// Compares whole space-separated names, as a plain substring search would also match a longer name
// containing this one. A null list counts as empty.
bool HasExtension(const char* list, std::string_view name)
{
    for (std::string_view rest = list != nullptr ? list : ""; !rest.empty();) {
        const std::size_t space = rest.find(' ');
        if (rest.substr(0, space) == name)
            return true;
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    return false;
}

} // namespace

CClockScene::PresentPart GlxPartialPresent()
{
    Display* display = glXGetCurrentDisplay();
    const GLXContext context = glXGetCurrentContext();
    int screen = 0;
    if (display == nullptr || context == nullptr || glXQueryContext(display, context, GLX_SCREEN, &screen) != Success ||
        !HasExtension(glXQueryExtensionsString(display, screen), "GLX_MESA_copy_sub_buffer"))
        return {};
    // An address alone proves no support, since glXGetProcAddress may return one for a function
    // the driver lacks; hence the extension check first.
    const auto copy =
        reinterpret_cast<CopySubBuffer>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    if (copy == nullptr)
        return {};
    // The display is captured, so it must stay open while the presenter is used; the drawable is
    // looked up at each copy.
    return [display, copy](const PixelRect& r) { copy(display, glXGetCurrentDrawable(), r.x, r.y, r.width, r.height); };
}

std::optional<std::pair<int, int>> GlxDrawableSize()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0)
        return std::nullopt;
    unsigned width = 0, height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    return std::pair(static_cast<int>(width), static_cast<int>(height));
}
