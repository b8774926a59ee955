#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <ostream>

// Qt's geometry as a failed expectation shows it: its place and size, not
// its bytes. In a header every whole-program test includes (through
// XDesktop.h), so that each of a test program's files prints them alike.
inline void PrintTo(const QRect& r, std::ostream* out)
{
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline void PrintTo(const QSize& s, std::ostream* out)
{
    *out << s.width() << "x" << s.height();
}
inline void PrintTo(const QPoint& p, std::ostream* out)
{
    *out << p.x() << "," << p.y();
}
