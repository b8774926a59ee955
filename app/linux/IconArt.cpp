/*
 * Places the segment outlines of two digits in a unit square, so the raster images and the SVG
 * text share one geometry and differ only in scale. Colours are the settings' defaults, so the
 * user's own choices leave the icon alone.
 */
#include "app/linux/IconArt.h"

#include "face/GlyphTables.h"
#include "platform/ColorRef.h"
#include "settings/Setting.h"

#include <QPainter>
#include <QPolygonF>

#include <iterator>
#include <vector>

namespace {

QColor FromColorRef(int value)
{
    // A COLORREF keeps red in its low byte: 0x0000FF is red here, where QColor's own integer form
    // would make it blue.
    const auto c = static_cast<COLORREF>(value);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// The picture, in units of its side: a rounded board, and two digit cells
// (4.9 x 6.6 face units each, 5.8 apart) filling the middle; face y points
// up, picture y down.
constexpr double kCornerRadius = 0.18;
constexpr double kDigitsLeft = 0.14;
// Two cells span 5.8 + 4.9 = 10.7 units, scaled to 0.72 of the side: from 0.14 to 0.86, with equal
// margins.
constexpr double kDigitsScale = 0.72 / 10.7;
constexpr double kDigitHalfHeight = 3.3;
constexpr double kDigitPitch = 5.8;
constexpr int kDigits[] = {1, 2};

// The outline of every lit segment, in picture units (0..1).
std::vector<QPolygonF> DigitOutlines()
{
    std::vector<QPolygonF> outlines;
    for (std::size_t cell = 0; cell < std::size(kDigits); ++cell)
        for (GLuint id : glyph::kDigitSegments[static_cast<std::size_t>(kDigits[cell])]) {
            QPolygonF polygon;
            // Ids count from kListSegmentA, so the difference is the index. A y of 0 lands at 0.5
            // + 3.3 * 0.0673 = 0.722, a y of 6.6 at 0.278.
            for (const Vertex2& v : glyph::kSegments[id - kListSegmentA])
                polygon << QPointF(kDigitsLeft + (v.x + kDigitPitch * static_cast<double>(cell)) * kDigitsScale,
                                   0.5 + (kDigitHalfHeight - v.y) * kDigitsScale);
            outlines.push_back(polygon);
        }
    return outlines;
}

} // namespace

QImage DrawClockIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and the corners outside the board stay unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(size, size);
    painter.setBrush(FromColorRef(DefOf(Setting::ColorSubst).defaultValue));
    painter.drawRoundedRect(QRectF(0, 0, 1, 1), kCornerRadius, kCornerRadius);
    painter.setBrush(FromColorRef(DefOf(Setting::ColorLC).defaultValue));
    for (const QPolygonF& outline : DigitOutlines())
        painter.drawPolygon(outline);
    return image;
}

std::string ClockIconSvg()
{
    constexpr double side = 256;
    // QString::number ignores the locale, so the mark is a point, as SVG needs: 0.18 * 256 gives
    // 46.08.
    const auto number = [](double v) { return QString::number(v, 'f', 2).toStdString(); };
    const auto colour = [](int value) { return FromColorRef(value).name().toStdString(); };
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    svg += "  <rect width=\"256\" height=\"256\" rx=\"" + number(kCornerRadius * side) + "\" fill=\"" +
           colour(DefOf(Setting::ColorSubst).defaultValue) + "\"/>\n";
    svg += "  <g fill=\"" + colour(DefOf(Setting::ColorLC).defaultValue) + "\">\n";
    for (const QPolygonF& outline : DigitOutlines()) {
        svg += "    <polygon points=\"";
        for (const QPointF& p : outline)
            svg += number(p.x() * side) + "," + number(p.y() * side) + " ";
        // The space after the last point becomes the closing quote, which takes at least one
        // point.
        svg.back() = '"';
        svg += "/>\n";
    }
    return svg + "  </g>\n</svg>\n";
}

QIcon ClockIcon()
{
    QIcon icon;
    // Drawn afresh at each size, not scaled down; QPixmap needs the application object to exist.
    for (int size : {48, 32, 16})
        icon.addPixmap(QPixmap::fromImage(DrawClockIcon(size)));
    return icon;
}
