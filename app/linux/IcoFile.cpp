/*
 * Builds a Windows icon file in memory from a list of images: a 6-byte header, one 16-byte
 * directory entry for each image, then the image data in the same order. Each image is encoded
 * before its entry is written, because the entry holds the length and position of the data. The
 * encoders handle depths of 4, 24 and 32 bits.
 */
#include "app/linux/IcoFile.h"

#include <QBuffer>
#include <QtEndian>

#include <array>
#include <cstdint>

namespace {

// The sixteen colours of the standard Windows palette.
constexpr std::array<QRgb, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

int NearestColor(QRgb c)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < 16; ++i) {
        const int dr = qRed(c) - qRed(kPalette[i]);
        const int dg = qGreen(c) - qGreen(kPalette[i]);
        const int db = qBlue(c) - qBlue(kPalette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        // The distance is the sum of squared channel differences, at most 3 * 255 * 255 = 195075.
        // On a tie the lower index stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void Put16(QByteArray& out, int v)
{
    char b[2];
    qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(v), b);
    out.append(b, 2);
}

void Put32(QByteArray& out, std::uint32_t v)
{
    char b[4];
    qToLittleEndian<std::uint32_t>(v, b);
    out.append(b, 4);
}

int RowBytes(int width, int bits)
{
    // Rows are padded to whole groups of 4 bytes: 16 pixels take 8 bytes at 4 bits, and 4 bytes at
    // 1 bit, though 2 would hold them.
    return (width * bits + 31) / 32 * 4;
}

// BITMAPINFOHEADER, palette, colour rows and mask rows, bottom up. A pixel
// at most half opaque is transparent.
QByteArray Bitmap(const QImage& source, int bits)
{
    // Gives one known layout whatever the caller's format, with colours not premultiplied by
    // alpha.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    QByteArray out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(2 * h)); // colour and mask
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);
    // Counts the colour and mask rows but not the palette: 16 x 16 at 4 bits is (8 + 4) * 16 =
    // 192.
    Put32(out, static_cast<std::uint32_t>((RowBytes(w, bits) + RowBytes(w, 1)) * h));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, bits == 4 ? 16 : 0);
    Put32(out, 0);
    if (bits == 4) {
        // Written low byte first, 0x00RRGGBB comes out as blue, green, red, zero, the order of a
        // palette entry.
        for (QRgb c : kPalette)
            Put32(out, c);
    }
    for (int y = h - 1; y >= 0; --y) {
        // Filled with zeros, which sets the padding and lets the 4-bit case combine two pixels
        // with OR.
        QByteArray row(RowBytes(w, bits), '\0');
        for (int x = 0; x < w; ++x) {
            // Transparent pixels must be black: the colour is XORed onto the screen where the mask
            // keeps the background, and anything else would tint it.
            const QRgb c = qAlpha(image.pixel(x, y)) > 127 ? image.pixel(x, y) : 0;
            if (bits == 32) {
                // Uses the pixel itself, not c, so that soft edges keep their partial alpha.
                qToLittleEndian<std::uint32_t>(image.pixel(x, y), row.data() + 4 * x);
            } else if (bits == 24) {
                row[3 * x] = static_cast<char>(qBlue(c));
                row[3 * x + 1] = static_cast<char>(qGreen(c));
                row[3 * x + 2] = static_cast<char>(qRed(c));
            } else {
                // The left pixel of a pair goes into the high half of the byte: colours 9 and 2
                // give 0x92.
                row[x / 2] = static_cast<char>(row[x / 2] | (NearestColor(c) << (x % 2 == 0 ? 4 : 0)));
            }
        }
        out.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(RowBytes(w, 1), '\0');
        for (int x = 0; x < w; ++x) {
            // The same threshold as for the colours, so that masked pixels are exactly the
            // blackened ones. The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            if (qAlpha(image.pixel(x, y)) <= 127)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

QByteArray Png(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

QByteArray IcoFile(std::span<const QImage> images, int bitsPerPixel)
{
    QByteArray directory;
    Put16(directory, 0);
    Put16(directory, 1); // icons
    Put16(directory, static_cast<int>(images.size()));
    QByteArray data;
    // The data starts after the header and all entries: for three images at 6 + 48 = 54.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const QImage& image : images) {
        const QByteArray bitmap = bitsPerPixel == 32 && image.width() >= 256 ? Png(image) : Bitmap(image, bitsPerPixel);
        // One byte cannot hold 256, which the format writes as 0; smaller sizes stay as they are.
        directory.append(static_cast<char>(image.width() % 256));
        directory.append(static_cast<char>(image.height() % 256));
        directory.append(static_cast<char>(bitsPerPixel == 4 ? 16 : 0));
        directory.append('\0');
        Put16(directory, 1);
        Put16(directory, bitsPerPixel);
        Put32(directory, static_cast<std::uint32_t>(bitmap.size()));
        Put32(directory, offset);
        offset += static_cast<std::uint32_t>(bitmap.size());
        data.append(bitmap);
    }
    return directory + data;
}
