#pragma once
#include <QByteArray>
#include <QImage>

#include <span>

// A Windows icon file (.ico) of uncompressed device-independent bitmaps:
// each image at `bitsPerPixel` colour (24, or 4 for the sixteen standard
// colours of the Windows palette) with a 1-bit mask for its transparent
// pixels. For the resources of the Windows program.
QByteArray IcoFile(std::span<const QImage> images, int bitsPerPixel);
