#pragma once
// The Windows program under Wine in a private X desktop with a private
// prefix, and what it shows against the Linux build's snapshot of the same
// time and camera (both draw with Mesa).
#include "frame/RoundRectRegion.h"
#include "tests/support/DesktopRow.h"
#include "tests/support/Eventually.h"
#include "tests/support/WinePrefix.h"
#include "tests/support/XDesktop.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using Values = std::map<QString, QString>;

class WindowsProgram : public ::testing::Test {
protected:
    explicit WindowsProgram(XDesktop::Options desktop = {.windowManager = true, .compositor = true})
        : x(UnderWine(std::move(desktop))), wine(x.Display())
    {}

    static XDesktop::Options UnderWine(XDesktop::Options desktop)
    {
        desktop.ownTimers << WinePrefix::kOwnTimer;
        return desktop;
    }

    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1); // the snapshots' time zone, as the prefix's
        ASSERT_TRUE(x.Ok());
        ASSERT_TRUE(wine.Ok());
    }

    unsigned Start(const QStringList& args = {})
    {
        wine.LaunchClock(args);
        return WaitForClock();
    }

    // The clock's window, once it shows where Wine has put it: a busy
    // window manager may show it elsewhere first, for seconds, before the
    // X server's rectangle and Wine's agree (a test that depends on the
    // place checks it itself). 0 if it never shows.
    unsigned WaitForClock()
    {
        const unsigned id = x.FindWindow("^QUORVANDE$", 20000);
        if (id == 0)
            return 0;
        const auto rects = [&] { return std::pair(ProbedRect("--window"), x.WindowRect(id)); };
        Eventually(
            rects, [](const auto& r) { return r.first == r.second; }, 30000);
        return id;
    }

    // The texts of the live window captioned `caption`: the caption, then
    // "ID|CLASS|TEXT" per control.
    QStringList DialogTexts(const QString& caption)
    {
        return wine.Run({QStringLiteral(DIALOG_PROBE), caption}).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    }

    // The clock's client area on the screen, as the program itself sees it.
    QRect ClientArea() { return ProbedRect("--client"); }

    // A rectangle of the clock's window, as the probe's `mode` reads it.
    QRect ProbedRect(const char* mode)
    {
        const QStringList v = wine.Run({QStringLiteral(DIALOG_PROBE), mode, "QUORVANDE"}).trimmed().split(' ');
        return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
    }

    // The clock's window region is the whole window less 3 pixels, with
    // its corners rounded by 20 x 20 quarter ellipses, each length at the
    // display's `scale`: the shape the Linux program gives its window.
    void ExpectRoundedRegion(double scale = 1)
    {
        const QStringList lines = wine.Run({QStringLiteral(DIALOG_PROBE), "--region", "QUORVANDE"})
                                      .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << "no region";
        const QStringList size = lines.front().split(' ');
        ASSERT_EQ(size.size(), 2);
        QRegion region;
        for (const QString& line : lines.mid(1)) {
            const QStringList v = line.trimmed().split(' ');
            if (v.size() == 4)
                region += QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
        }
        const auto s = [scale](int length) { return qRound(length * scale); };
        QRegion rule;
        for (const RegionRow& row :
             RoundRectRows(s(3), s(3), size[0].toInt() - s(3), size[1].toInt() - s(3), s(20), s(20)))
            rule += QRect(row.x0, row.y, row.x1 - row.x0, 1);
        const QRegion wrong = region.xored(rule);
        EXPECT_TRUE(wrong.isEmpty()) << "pixels in one and not the other, first at " << wrong.boundingRect().x() << ","
                                     << wrong.boundingRect().y() << "; the region's box "
                                     << region.boundingRect().width() << "x" << region.boundingRect().height();
    }

    // Whether the clock's client area shows what the Linux build draws for
    // the time of the moment and `camera` (at 192/255 over `desktop` where
    // windows are blended): of
    // the half seconds the pictures it shows a while may show, one of them.
    // The pictures are taken first, the snapshots made after, so that a
    // busy machine's slow snapshots cannot make the clock look late; a busy
    // Wine may show a window before its first frame, or a frame late:
    // looked at again for a few seconds.
    bool ShowsSnapshot(const QImage& desktop, const QStringList& camera = {})
    {
        const QRect client = ClientArea();
        if (client.isEmpty()) {
            ADD_FAILURE() << "no client area";
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // A starved clock may show a frame a second or so late.
            const QDateTime before = QDateTime::currentDateTime().addMSecs(-1500);
            const std::vector<QImage> seen = x.Pictures(Inner(client), 600);
            const QStringList moments = XDesktop::MomentsBetween(before, QDateTime::currentDateTime());
            const int best = Closest(seen, moments, client, desktop, camera);
            if (best <= 3)
                return true;
            if (timer.elapsed() > 8000) {
                ADD_FAILURE() << "the clock differs from the snapshots of " << moments.join(' ').toStdString() << " by "
                              << best << " in a colour channel";
                return false;
            }
        }
    }

    // Inside the rounded region of the client area `client`: where the
    // pictures are compared.
    static QRect Inner(const QRect& client) { return client.adjusted(12, 12, -12, -12); }

    // How near the nearest of the pictures `seen` (of the client area
    // `client`'s Inner part) comes to the Linux build's snapshot of any of
    // `moments` with `options` (at 192/255 over `desktop` where windows are
    // blended): the largest
    // difference of a colour channel.
    int Closest(const std::vector<QImage>& seen, const QStringList& moments, const QRect& client, const QImage& desktop,
                const QStringList& options)
    {
        const QRect inner = Inner(client);
        int best = 256;
        for (const QString& moment : moments) {
            const QImage snap = x.Snapshot(QStringList{"--time", moment, "--size",
                                                       QString("%1x%2").arg(client.width()).arg(client.height())} +
                                           options)
                                    .copy(inner.translated(-client.topLeft()));
            const QImage expected = x.Composites() ? XDesktop::Blended(snap, desktop.copy(inner)) : snap;
            for (const QImage& shown : seen)
                best = std::min(best, XDesktop::Difference(shown, expected));
        }
        return best;
    }

    // The window's rectangle as stored; -1 for a value not stored.
    QRect StoredRect()
    {
        return QRect(int(wine.Dword("WndX").value_or(-1)), int(wine.Dword("WndY").value_or(-1)),
                     int(wine.Dword("WndWidth").value_or(-1)), int(wine.Dword("WndHeight").value_or(-1)));
    }
    // The stored rectangle once it is `expected`, or as it is after a while.
    QRect WaitForStoredRect(const QRect& expected)
    {
        return Eventually([this] { return StoredRect(); }, [&](const QRect& r) { return r == expected; });
    }
    // The value `name` ("REG_DWORD 0x1") once one is stored; empty if none
    // is after a while.
    QString StoredValue(const QString& name)
    {
        return Eventually([&] { return wine.Settings()[name]; }, [](const QString& v) { return !v.isEmpty(); }, 5000);
    }

    XDesktop x;
    WinePrefix wine;
};
