#include "view/linux/BackingStorePresenter.h"

#include <QImage>
#include <QRegion>
#include <QWindow>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The window's logical rectangle that holds the device pixels `r`.
QRect Logical(const QRect& r, double ratio)
{
    const int left = static_cast<int>(std::floor(r.left() / ratio));
    const int top = static_cast<int>(std::floor(r.top() / ratio));
    const int right = static_cast<int>(std::ceil((r.left() + r.width()) / ratio));
    const int bottom = static_cast<int>(std::ceil((r.top() + r.height()) / ratio));
    return {left, top, right - left, bottom - top};
}

// Formats whose pixels lie in memory as OpenGL's BGRA bytes do here.
bool TakesBgra(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32 ||
           format == QImage::Format_RGB32;
}

} // namespace

void CBackingStorePresenter::Present(const PixelRect& part, int width, int height)
{
    QWindow* window = m_store.window();
    const double ratio = window->devicePixelRatio();
    if (m_store.size() != window->size())
        m_store.resize(window->size());
    // Top-down, as the window counts its pixels.
    const QRect frame(0, 0, width, height);
    const QRect drawn = QRect(part.x, height - part.y - part.height, part.width, part.height).intersected(frame);
    if (drawn.isEmpty())
        return;
    // The backing store clears and takes whole logical pixels: those round
    // the part are read too (the colour buffer holds all the picture).
    const QRect logical = Logical(drawn, ratio);
    const QRect device = QRect(QPoint(static_cast<int>(std::lround(logical.left() * ratio)),
                                      static_cast<int>(std::lround(logical.top() * ratio))),
                               QPoint(static_cast<int>(std::lround((logical.right() + 1) * ratio)) - 1,
                                      static_cast<int>(std::lround((logical.bottom() + 1) * ratio)) - 1))
                             .intersected(frame);
    m_store.beginPaint(logical);
    auto* image = dynamic_cast<QImage*>(m_store.paintDevice());
    if (image != nullptr && TakesBgra(image->format())) {
        const QRect into = device.intersected(image->rect());
        const std::size_t row = static_cast<std::size_t>(into.width()) * 4;
        m_rows.resize(row * static_cast<std::size_t>(into.height()));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(into.x(), height - into.y() - into.height(), into.width(), into.height(), GL_BGRA,
                     GL_UNSIGNED_BYTE, m_rows.data());
        for (int y = 0; y < into.height(); ++y)
            std::memcpy(image->scanLine(into.y() + y) + static_cast<std::size_t>(into.x()) * 4,
                        m_rows.data() + row * static_cast<std::size_t>(into.height() - 1 - y), row);
    }
    m_store.endPaint();
    m_store.flush(logical);
}
