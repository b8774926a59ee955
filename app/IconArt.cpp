/*
 * Paints a square icon from the face's vector outlines, afresh for each size rather than scaled
 * from another. The colours are the settings' defaults, so the icon does not follow the user's own
 * choice.
 */
#include "app/IconArt.h"

#include "face/GlyphTables.h"
#include "platform/ColorRef.h"
#include "settings/Setting.h"

#include <QPainter>
#include <QPolygonF>

namespace {

QColor FromColorRef(int value)
{
    const auto c = static_cast<COLORREF>(value);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

void DrawDigit(QPainter& painter, int digit)
{
    for (GLuint id : glyph::kDigitSegments[static_cast<std::size_t>(digit)]) {
        QPolygonF polygon;
        // Segment ids are numbered from kListSegmentA; taking it away gives the index into the
        // table.
        for (const Vertex2& v : glyph::kSegments[id - kListSegmentA])
            polygon << QPointF(v.x, v.y);
        painter.drawPolygon(polygon);
    }
}

} // namespace

QImage DrawClockIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FromColorRef(DefOf(Setting::ColorSubst).defaultValue));
    const double radius = size * 0.18;
    painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);

    // Two digit cells (4.9 x 6.6 face units each, 5.8 apart) fill the middle;
    // face y points up, image y down.
    const double scale = size * 0.72 / 10.7;
    // The origin is the digits' lower left corner: 3.3 units, half their height, below the middle.
    painter.translate(size * 0.14, size * 0.5 + 3.3 * scale);
    painter.scale(scale, -scale);
    painter.setBrush(FromColorRef(DefOf(Setting::ColorLC).defaultValue));
    DrawDigit(painter, 1);
    painter.translate(5.8, 0);
    DrawDigit(painter, 2);
    return image;
}

QIcon ClockIcon()
{
    QIcon icon;
    for (int size : {48, 32, 16})
        icon.addPixmap(QPixmap::fromImage(DrawClockIcon(size)));
    return icon;
}
