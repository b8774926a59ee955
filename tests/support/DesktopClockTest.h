#pragma once

#include "tests/support/DesktopRow.h"
#include "tests/support/XDesktop.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include <memory>

// The clock running on one row's desktop at a frozen time: the picture
// changes only when the camera or the options do. Every place and distance
// is in screen (device) pixels.
class DesktopClockTest : public ::testing::TestWithParam<DesktopRow> {
protected:
    explicit DesktopClockTest(const char* time) : m_time(time) {}

    void SetUp() override;

    // `pixels` at the desktop's scale.
    int S(int pixels) const { return x->Scaled(pixels); }
    QRect Rect() { return x->WindowRect(id); }
    QImage Clock() { return x->Screenshot().copy(Rect()); }
    // How the window shows the program's `snapshot` where it is now: over
    // the desktop where the window manager composites.
    QImage Shown(const QImage& snapshot);
    // Inside the rounded region, clear of its edge.
    QImage Inner(const QImage& window) const;
    // The program's snapshot of the same time at the window's size now,
    // with `more` of its options (a camera).
    QImage SnapshotAtTheWindowsSize(const QStringList& more = {});

    const char* Time() const { return m_time; }

    std::unique_ptr<XDesktop> x;
    QImage desktop; // the screen before the clock started
    unsigned id = 0;

private:
    const char* m_time;
};
