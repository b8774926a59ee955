#pragma once
#include <QByteArray>
#include <QImage>

#include <span>

// A Windows icon file (.ico) of device-independent bitmaps: each image at
// `bitsPerPixel` colour (32 with its alpha, 24, or 4 for the sixteen
// standard colours of the Windows palette) with a 1-bit mask for its
// transparent pixels. At 32 bits an image of 256 pixels is stored as PNG,
// as Windows does since Vista. For the Windows program and its installer.
QByteArray IcoFile(std::span<const QImage> images, int bitsPerPixel);
