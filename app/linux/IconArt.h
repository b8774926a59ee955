#pragma once

#include <QIcon>
#include <QImage>

#include <string>

// The program's icon, drawn from the clock's own glyph outlines: "12" in
// the segment colour on the floor board's green, with rounded corners.
QImage DrawClockIcon(int size);
// The same picture as scalable vector graphics (SVG text), 256 units wide.
std::string ClockIconSvg();
// The window icon: 48 x 48, with the 32 and 16 pixel images.
QIcon ClockIcon();
