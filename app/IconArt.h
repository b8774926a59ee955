#pragma once

#include <QIcon>
#include <QImage>

// The program's icon, drawn from the clock's own glyph outlines: "12" in
// the segment colour on the floor board's green, with rounded corners.
QImage DrawClockIcon(int size);
// The window icon: 48 x 48, with the 32 and 16 pixel images.
QIcon ClockIcon();
