// The running clock draws and presents only what changed from one tick to
// the next; what the window shows stays the program's own whole frame of
// the moment, pixel for pixel: through the colon's and the gauge's changes
// and a new minute, with shadows on and the clock turned, and after a
// resize. On X11 with and without a compositor.
#include "tests/support/XDesktop.h"

#include "tests/support/Eventually.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

TEST(Frames, TheRunningClockShowsItsWholeFrameOfEveryMoment)
{
    struct Row {
        const char* what;
        bool windowManager;
        bool compositor;
    };
    for (const Row& r : {Row{"no window manager", false, false}, Row{"openbox, composited", true, true}}) {
        SCOPED_TRACE(r.what);
        XDesktop x({.windowManager = r.windowManager, .compositor = r.compositor});
        ASSERT_TRUE(x.Ok());
        x.WriteSettings("Shadow=1");
        const QImage desktop = x.Screenshot();
        // A local time some seconds before a minute is over, and a turn.
        const int ahead = (47 - QDateTime::currentDateTimeUtc().time().second() + 60) % 60;
        const auto local = [ahead] { return QDateTime::currentDateTimeUtc().addSecs(ahead); };
        const unsigned id = x.StartClock({}, {QStringLiteral("TZ=QVT-00:00:%1").arg(ahead, 2, 10, QLatin1Char('0'))});
        ASSERT_NE(id, 0u);
        x.MouseMove(300, 200);
        x.KeyDown("ctrl");
        x.Drag({300, 200}, {348, 176}, 4);
        x.KeyUp("ctrl");

        // The window's picture against the snapshots of the half seconds
        // it may show, at the window's size and the turn.
        const auto showsWholeFrames = [&](const QStringList& more) {
            const QRect window = x.WindowRect(id);
            const QRect inner = QRect(QPoint(0, 0), window.size()).adjusted(20, 20, -20, -20);
            // A busy compositor may show a frame a while late; a picture
            // wrong where a frame was drawn in part is no frame at all.
            const QDateTime before = local().addMSecs(-1000);
            const QImage shot = x.Grab(window);
            const QStringList moments = XDesktop::MomentsBetween(before, local());
            int best = 256;
            for (const QString& moment : moments) {
                QImage frame =
                    x.Snapshot(QStringList{"--time", moment, "--yaw", "48", "--pitch", "-24", "--size",
                                           QStringLiteral("%1x%2").arg(window.width()).arg(window.height())} +
                               more);
                if (x.Composites())
                    frame = XDesktop::Blended(frame, desktop.copy(window));
                best = std::min(best, XDesktop::Difference(shot.copy(inner), frame.copy(inner)));
            }
            return best;
        };
        // Every picture it shows until a new minute has begun.
        QImage last;
        int seen = 0;
        for (int second = local().time().second(); second >= 40 || second < 1; second = local().time().second()) {
            ASSERT_TRUE(x.WaitForPicture(
                x.WindowRect(id), [&](const QImage& now) { return now != last; }, 3000))
                << "the picture stopped at " << local().toString("mm:ss.zzz").toStdString();
            last = x.Grab(x.WindowRect(id));
            EXPECT_LE(showsWholeFrames({}), 2) << "at " << local().toString("mm:ss.zzz").toStdString();
            ++seen;
        }
        // How many of the 2 a second it gets to look at depends on how busy
        // the machine is (each look renders snapshots): a few, at least.
        EXPECT_GE(seen, 4) << "the picture hardly changed";

        // A new size draws a whole frame of it.
        const QRect before = x.WindowRect(id);
        const QPoint corner = before.bottomRight() - QPoint(8, 8);
        x.Drag(corner, corner + QPoint(70, 30));
        const QRect sized(before.topLeft(), before.size() + QSize(70, 30));
        ASSERT_TRUE(x.WaitForPicture(
            sized, [&](const QImage&) { return x.WindowRect(id) == sized; }, 3000));
        last = x.Grab(sized);
        ASSERT_TRUE(x.WaitForPicture(
            sized, [&](const QImage& now) { return now != last; }, 3000));
        // A frame drawn in part would leave the rest of the new size undrawn
        // for good.
        EXPECT_LE(Eventually([&] { return showsWholeFrames({}); }, [](int d) { return d <= 2; }, 3000), 2)
            << "after the resize";
    }
}

// Mesa's software renderer rasterises the clock's frames on the drawing
// thread: no pool of rasteriser threads for the default window nor for one
// of 1900 x 1100, which one thread still draws within a 60 Hz frame, a
// pool for one of a 4K screen's size, and the user's own choice where
// there is one. Read
// off the running clock's threads.
TEST(Frames, TheRenderersThreadsAreTheClocksChoiceUnlessTheUserMadeOne)
{
    const auto threads = [](XDesktop& x) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(x.Clock().processId());
        const auto count = [&] { return QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
        // Once the count holds still: a thread of the start may still end.
        qsizetype last = -1;
        return Eventually(count, [&](qsizetype now) { return std::exchange(last, now) == now; });
    };
    struct Row {
        const char* what;
        QString stored;
        QStringList env;
        QSize screen{3840, 2160};
    };
    const Row base{"the user's none", "", {"LP_NUM_THREADS=0"}};
    const Row rows[] = {
        {"the default window", "", {}},
        {"a large window", "WndWidth=1900\nWndHeight=1100", {}},
        {"a 4K screen-sized window", "WndWidth=3800\nWndHeight=2100", {}},
        {"the user's three", "", {"LP_NUM_THREADS=3"}},
        // The window as it opens counts, not the size stored.
        {"a size from a larger screen, fitted to a small one", "WndWidth=16384\nWndHeight=16384", {}, {1024, 768}},
    };
    std::vector<qsizetype> counts;
    for (const Row& r : {base, rows[0], rows[1], rows[2], rows[3], rows[4]}) {
        SCOPED_TRACE(r.what);
        XDesktop x({.windowManager = false, .screen = r.screen});
        if (!r.stored.isEmpty())
            x.WriteSettings(r.stored);
        ASSERT_NE(x.StartClock({"--time", "10:08:30"}, r.env), 0u);
        counts.push_back(threads(x));
    }
    const qsizetype alone = counts[0];
    EXPECT_EQ(counts[1], alone) << "a pool of rasteriser threads for the default window";
    EXPECT_EQ(counts[2], alone) << "a pool for a window one thread draws in time";
    EXPECT_GT(counts[3], alone) << "no pool for a window one thread cannot draw in a 60 Hz frame";
    // Mesa keeps a pool for compute shaders of the same count.
    EXPECT_GE(counts[4], alone + 3) << "not the user's three";
    EXPECT_EQ(counts[5], alone) << "a pool for the size stored, not the window's";
}

// A tick wakes the drawing thread and nothing else: the driver's wait for
// the display server at a present is answered on the drawing thread's own
// connection, not by a wake-up of Qt's event thread on Qt's. Read off the
// threads' context switches over ten ticks of the running clock.
TEST(Frames, ATickWakesOnlyTheDrawingThread)
{
    XDesktop x({.windowManager = false});
    ASSERT_NE(x.StartClock(), 0u);
    const QString tasks = QStringLiteral("/proc/%1/task/").arg(x.Clock().processId());
    // Each thread's voluntary context switches: its wake-ups.
    const auto wakeUps = [&](const QString& thread) {
        qint64 n = 0;
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks + task + "/comm"), status(tasks + task + "/status");
            if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly) ||
                comm.readAll().trimmed() != thread.toLatin1())
                continue;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:"))
                    n += line.mid(24).trimmed().toLongLong();
        }
        return n;
    };
    // Over ten ticks or so, once the start's own traffic is over: on a busy
    // machine that may take a while, so up to three such stretches are
    // looked at. A thread woken at every tick wakes ten times in each.
    qint64 fewest = -1;
    for (int stretch = 0; stretch < 3 && (fewest < 0 || fewest > 2); ++stretch) {
        const qint64 drawing = wakeUps("quorvande"), events = wakeUps("QXcbEventQueue");
        ASSERT_TRUE(
            Eventually([&] { return wakeUps("quorvande") - drawing; }, [](qint64 n) { return n >= 20; }, 30000));
        const qint64 woke = wakeUps("QXcbEventQueue") - events;
        fewest = fewest < 0 ? woke : std::min(fewest, woke);
    }
    EXPECT_LE(fewest, 2) << "Qt's event thread woke at the ticks";
}

} // namespace
