// The program's headless snapshot: real pixels through the same frame code
// as the window, with no display server.
#include "platform/linux/LocalClock.h"
#include "tests/support/FaceSamples.h"
#include "tests/support/Pixels.h"
#include "tests/support/SettingsFile.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// How one run of the program ended: its exit code and what it wrote to standard error. Standard
// output is not kept.
struct Outcome {
    int exitCode;
    QString err;
};

// `home` is a temporary folder made anew for each test. It is both the program's configuration
// folder and the place of the shots, so settings written by one test do not reach the next.
// Settings have to be written before the run they are meant for, because Shoot and Quorvande start
// a new process every time.
class Snapshot : public ::testing::Test {
protected:
    void SetShadow(int value) { WriteUserDefault(home.path(), "Shadow=" + QString::number(value)); }

    // Runs the program without a display; exit code -1 when it did not end
    // within `ms` (then it is killed).
    Outcome Quorvande(const QStringList& args, int ms = 60000)
    {
        QProcess p;
        // The rest of the environment is inherited. Without the two display variables neither X11
        // nor Wayland can be reached by their usual names, and XDG_CONFIG_HOME points at the
        // test's own folder instead of the settings of whoever runs the tests.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("XDG_CONFIG_HOME", home.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORVANDE_BINARY), args);
        // The wait also fails when the program could not be started at all, so -1 covers that case
        // too. The second wait lets the killed process end before `p` is destroyed.
        if (!p.waitForFinished(ms)) {
            p.kill();
            p.waitForFinished(5000);
            return {-1, {}};
        }
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    // Draws `time` to a file through the program and loads the result. The arguments in `extra` go
    // after the usual ones.
    QImage Shoot(const QString& time, const QStringList& extra = {})
    {
        const QString file = home.path() + "/shot.png";
        // Without this, a run that wrote nothing would hand back the picture of the call before.
        // Now it gives a null image.
        QFile::remove(file);
        const Outcome run = Quorvande(QStringList{"--snapshot", file, "--time", time} + extra);
        // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns an image.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QImage(file);
    }

    QTemporaryDir home;
};

// FaceSamples gives points on the face with whether each is lit at the time, and ProjectToView
// finds the pixel of each. A lit point must differ from the board by more than 30, a dark one by
// less than 6; anything from 6 to 30 fails both ways, so a half-lit segment does not pass.
TEST_F(Snapshot, LightsExactlyTheSegmentsOfEachTime)
{
    // Some of these stand on both sides of a change: 11:59:59.999 and 12:00:00.000 around noon,
    // 13:05:07.499 and 13:05:07.500 around a half second.
    const char* times[] = {"00:00:00.000", "12:00:00.000", "11:59:59.999", "13:05:07.499",
                           "13:05:07.500", "22:47:55.600", "09:30:56.100", "10:10:10.999",
                           "23:59:59.999", "10:08:50.200", "13:05:07.600", "00:47:25.100"};
    for (const char* time : times) {
        SCOPED_TRACE(time);
        const QImage image = Shoot(time);
        // The samples are projected for the default size, so a shot of another size must stop the
        // test before its pixels are read.
        ASSERT_EQ(image.size(), QSize(600, 300));
        ASSERT_FALSE(image.hasAlphaChannel());
        const QPoint bare = ProjectToView(kBareBoardX, kBareBoardY, 0);
        // The board's colour is taken from the shot itself, so the test holds no colour value of
        // its own. The last argument is 0 for points on the board and 1 for points on the
        // segments.
        const QRgb board = image.pixel(bare);
        const SYSTEMTIME t = *ParseTimeOfDay(time);
        for (const FaceSample& sample : FaceSamples(t)) {
            const int d = ColorDistance(image.pixel(ProjectToView(sample.x, sample.y, 1)), board);
            if (sample.lit)
                EXPECT_GT(d, 30) << sample.what << " should be lit";
            else
                EXPECT_LT(d, 6) << sample.what << " should be dark";
        }
    }
}

// With 24-hour time stored, as the running clock shows it: hours 0-23, a
// blank leading position before 10, no PM mark, and the hours' tens (a 2 at
// night) whole on the board.
TEST_F(Snapshot, TwentyFourHourTimeLightsTheSegmentsOfEachTime)
{
    WriteUserDefault(home.path(), "Hour24=1");
    for (const char* time : {"00:00:00.000", "09:59:30.000", "12:00:00.000", "13:05:07.400", "23:59:59.999"}) {
        SCOPED_TRACE(time);
        const QImage image = Shoot(time);
        const QRgb board = image.pixel(ProjectToView(kBareBoardX, kBareBoardY, 0));
        for (const FaceSample& sample : FaceSamples(*ParseTimeOfDay(time), HourCycle::TwentyFour)) {
            const int d = ColorDistance(image.pixel(ProjectToView(sample.x, sample.y, 1)), board);
            if (sample.lit)
                EXPECT_GT(d, 30) << sample.what << " should be lit";
            else
                EXPECT_LT(d, 6) << sample.what << " should be dark";
        }
        // The board reaches beyond the hours' tens on the left.
        const QPoint left = ProjectToView(-16.0, 0.0, 0);
        // Half a unit inside the left edge, which lies at -16.5 as the outline check below
        // measures it.
        EXPECT_LT(ColorDistance(image.pixel(left), board), 6) << "no board left of the hours";
    }
    // The whole outline: a tenth wider on both sides, as high as ever. Just
    // inside each edge the board, just outside the black around it.
    const QImage image = Shoot("23:59:59.999");
    // The direction outwards lets one pair of formulas serve all four sides. For the left edge, x
    // = -16.5 and dx = -1 put the inner point at -16.2 and the outer one at -16.8.
    struct Edge {
        const char* what;
        double x, y;   // the middle of the edge, face units
        double dx, dy; // outwards
    };
    for (const Edge& e : {Edge{"left", -16.5, 0.0, -1, 0}, Edge{"right", 16.5, 0.0, 1, 0}, Edge{"top", 0.0, 7.5, 0, 1},
                          Edge{"bottom", 0.0, -7.5, 0, -1}}) {
        SCOPED_TRACE(e.what);
        const QRgb inside = image.pixel(ProjectToView(e.x - 0.3 * e.dx, e.y - 0.3 * e.dy, 0));
        const QRgb outside = image.pixel(ProjectToView(e.x + 0.3 * e.dx, e.y + 0.3 * e.dy, 0));
        // The two sides are judged by plain brightness, not by distance from a sampled colour:
        // much green for the board, next to nothing in all three channels for the surroundings.
        EXPECT_GT(qGreen(inside), 100) << "no board just inside the edge";
        EXPECT_LT(qRed(outside) + qGreen(outside) + qBlue(outside), 10) << "board beyond the edge";
    }
}

// The 24-hour face stands centred on its wider board: at 23:59 the hours'
// 2 is as far from the board's left edge as the minutes' 9 from its right
// edge. The digits keep their places through the day: where the hours'
// tens are blank (0:09) or a 1 (12:09) only the left margin is wider.
TEST_F(Snapshot, TheTwentyFourHourFaceStandsCentredOnItsBoard)
{
    WriteUserDefault(home.path(), "Hour24=1");
    const int boardLeft = ProjectToView(-16.5, 0.0, 0).x(), boardRight = ProjectToView(16.5, 0.0, 0).x();
    // Left and right of the lit segments, rows through the digits.
    const auto margins = [&](const char* time) {
        const QImage image = Shoot(time);
        const QRgb board = image.pixel(ProjectToView(kBareBoardX, kBareBoardY, 0));
        // Both start at the far end, so the first lit pixel sets them both.
        int left = image.width(), right = 0;
        // Rows count downwards in the image, so the loop starts at the higher face coordinate,
        // 0.5, and ends at -4.5. The columns stay 3 pixels inside the board's edges, so that the
        // edge itself is not taken for a lit segment.
        for (int y = ProjectToView(0.0, 0.5, 1).y(); y <= ProjectToView(0.0, -4.5, 1).y(); ++y)
            for (int x = boardLeft + 3; x <= boardRight - 3; ++x)
                if (ColorDistance(image.pixel(x, y), board) > 30) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair(left - boardLeft, boardRight - right);
    };
    // The margins at 23:59 are the measure for the other two times.
    const auto [nightLeft, nightRight] = margins("23:59:00.000");
    EXPECT_GT(nightRight, 25) << "the minutes stand at the board's right edge";
    EXPECT_NEAR(nightLeft, nightRight, 2) << "the 24-hour face is not centred";
    for (const char* time : {"00:09:00.000", "12:09:00.000"}) {
        SCOPED_TRACE(time);
        const auto [left, right] = margins(time);
        // All three times end in a 9, so their rightmost lit pixel must fall in the same column,
        // give or take one.
        EXPECT_NEAR(right, nightRight, 1) << "the digits moved";
        EXPECT_GT(left, nightLeft);
    }
}

// --date draws what a tap shows: today's month and day where the hours and
// the minutes stand, no colon, no PM mark, the gauge of the moment; on
// both faces.
TEST_F(Snapshot, TheDateIsTodaysMonthAndDayOnTheSameDigits)
{
    for (const bool hour24 : {false, true}) {
        SCOPED_TRACE(hour24 ? "24-hour" : "12-hour");
        WriteUserDefault(home.path(), hour24 ? "Hour24=1" : "Hour24=0");
        SYSTEMTIME today{};
        GetLocalTime(&today);
        // The expected face keeps the given time, which the gauge still shows, and takes month and
        // day from the local clock, since the program is given no date to draw.
        SYSTEMTIME shown = *ParseTimeOfDay("15:47:26.200");
        shown.wMonth = today.wMonth;
        shown.wDay = today.wDay;
        const QImage image = Shoot("15:47:26.200", {"--date"});
        const QRgb board = image.pixel(ProjectToView(kBareBoardX, kBareBoardY, 0));
        const auto samples = FaceSamples(shown, hour24 ? HourCycle::TwentyFour : HourCycle::Twelve, FaceReads::Date);
        for (const FaceSample& sample : samples) {
            const int d = ColorDistance(image.pixel(ProjectToView(sample.x, sample.y, 1)), board);
            if (sample.lit)
                EXPECT_GT(d, 30) << sample.what << " should be lit";
            else
                EXPECT_LT(d, 6) << sample.what << " should be dark";
        }
        // No day can make the two equal by chance: the minutes read 47, and a month has at most 31
        // days.
        EXPECT_NE(image, Shoot("15:47:26.200")) << "the date looks like the time";
    }
}

// Two shots of one moment are compared pixel by pixel, differing in the stored switch alone. A
// difference of up to 2 counts as none.
TEST_F(Snapshot, ShadowsFallOnTheBoardOnlyWhenSwitchedOn)
{
    SetShadow(0);
    const QImage plain = Shoot("13:05:07.600");
    SetShadow(1);
    const QImage shaded = Shoot("13:05:07.600");
    int darker = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x) {
            const QRgb a = plain.pixel(x, y), b = shaded.pixel(x, y);
            if (ColorDistance(a, b) <= 2)
                continue;
            ++darker;
            // A shadow may only take light away, so the sum of the channels has to fall wherever
            // the shots differ. ASSERT stops at the first wrong pixel instead of reporting
            // thousands.
            ASSERT_LT(qRed(b) + qGreen(b) + qBlue(b), qRed(a) + qGreen(a) + qBlue(a)) << x << "," << y;
        }
    // Without a least number of darker pixels, a switch that did nothing would pass.
    EXPECT_GT(darker, 200);
    // Nothing is cast where nothing shows: the blank hour tens, the dark gauge.
    for (const QPointF spot : {QPointF(-11, -2), QPointF(-6, 4), QPointF(4, 4)}) {
        const QPoint p = ProjectToView(spot.x(), spot.y(), 0);
        EXPECT_LE(ColorDistance(plain.pixel(p), shaded.pixel(p)), 2) << spot.x() << "," << spot.y();
    }
}

TEST_F(Snapshot, CameraMovesTheFaceWithinItsLimits)
{
    const QImage rest = Shoot("10:08:30");
    const QImage turned = Shoot("10:08:30", {"--yaw", "30", "--pitch", "-20"});
    EXPECT_NE(rest, turned);
    // Pairs of a value beyond a limit and the value it must be drawn as. A yaw of 200 comes out as
    // 85, a shift of 50 across as 10, and one of -7 up and down as -5.
    const std::pair<QStringList, QStringList> same[] = {
        {{"--yaw", "200"}, {"--yaw", "85"}},
        {{"--pitch", "-95"}, {"--pitch", "-85"}},
        {{"--shift-x", "50"}, {"--shift-x", "10"}},
        {{"--shift-y", "-7"}, {"--shift-y", "-5"}},
    };
    for (const auto& [beyond, limit] : same) {
        const QImage a = Shoot("10:08:30", beyond);
        EXPECT_EQ(a, Shoot("10:08:30", limit)) << beyond.join(' ').toStdString();
        // An option that was ignored would make both shots of a pair equal, so the shot must
        // differ from the camera at rest as well.
        EXPECT_NE(a, rest) << beyond.join(' ').toStdString();
    }
}

TEST_F(Snapshot, BadInputFailsCleanlyWithoutAFile)
{
    const QString file = home.path() + "/never.png";
    struct Row {
        QStringList args;
        int exitCode;
    };
    // Exit code 2 stands for arguments that cannot be used: an unknown option, minute 61, a width
    // of 0 or 9000, a size that is no number. Exit code 1 stands for good arguments whose path
    // cannot be written, here one in a folder that does not exist and one that is itself a folder.
    const Row rows[] = {
        {{"--snapshot", file, "--bogus"}, 2},
        {{"--snapshot", file, "--time", "12:61:00"}, 2},
        {{"--snapshot", file, "--size", "0x10"}, 2},
        {{"--snapshot", file, "--size", "9000x10"}, 2},
        {{"--snapshot", file, "--size", "wide"}, 2},
        {{"--snapshot", home.path() + "/no/such/folder/x.png"}, 1},
        {{"--snapshot", home.path()}, 1},
    };
    for (const Row& r : rows) {
        const Outcome run = Quorvande(r.args);
        EXPECT_EQ(run.exitCode, r.exitCode) << r.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("quorvande: ")) << run.err.toStdString();
        // Only a mistake in the arguments points the user to the help; a path that cannot be
        // written does not.
        if (r.exitCode == 2) {
            EXPECT_TRUE(run.err.contains("--help")) << run.err.toStdString();
        }
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(QFile::exists(home.path() + "/no/such/folder/x.png"));
    }
}

TEST_F(Snapshot, SizeOptionGivesThatManyPixels)
{
    // 120x45 is not in the 2:1 shape of the default, so a size adjusted to that shape would show.
    const QImage small = Shoot("10:08:30", {"--size", "120x45"});
    EXPECT_EQ(small.size(), QSize(120, 45));
}

// What is at the snapshot's path is replaced by a complete image or left as
// it was; only a regular file is ever replaced.
TEST_F(Snapshot, AnImageThatCannotBeWrittenLeavesWhatWasThere)
{
    SmallDisk disk(64);
    const QString folder = home.path() + "/shots";
    // `make` puts the obstacle at the path it is given, `reason` is the text the program's message
    // must contain, and `onSmallDisk` moves the row to the small disk.
    struct Row {
        const char* what;
        std::function<bool(const QString&)> make; // false: not possible here
        const char* reason;
        bool onSmallDisk = false;
    };
    // The content is no image, so even a partial overwrite shows when it is compared afterwards.
    const auto oldFile = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write("an image the user keeps") > 0;
    };
    // The order inside the first row matters: the old file is written while there is still room,
    // and only then is the disk filled. Making a device node usually takes special rights, so that
    // row is skipped for an ordinary user.
    const Row rows[] = {
        {"a full disk", [&](const QString& p) { return disk.Ok() && oldFile(p) && disk.LeaveFree(0); },
         "No space left on device", true},
        {"a FIFO", [](const QString& p) { return ::mkfifo(p.toLocal8Bit().constData(), 0600) == 0; },
         "not a regular file"},
        {"a device",
         [](const QString& p) { return ::mknod(p.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         "not a regular file"},
        {"a folder", [](const QString& p) { return QDir().mkpath(p); }, "Is a directory"},
        {"a file made read-only",
         [&](const QString& p) { return oldFile(p) && ::chmod(p.toLocal8Bit().constData(), 0444) == 0; },
         "Permission denied"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString dir = r.onSmallDisk ? disk.Path() : folder;
        // Clears what the row before left, so the path is free for `make` and the listing at the
        // end shows this row's entries alone.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        const QString path = dir + "/shot.png";
        if (!r.make(path)) {
            std::printf("skipped '%s': %s\n", r.what,
                        disk.Ok() ? "not permitted here" : disk.SkipReason().toLocal8Bit().constData());
            continue;
        }
        // lstat looks at the entry itself, without following a link and without opening it.
        struct stat before {};
        ASSERT_EQ(::lstat(path.toLocal8Bit().constData(), &before), 0);
        QFile f(path);
        // Only a regular file is opened: opening a FIFO to read would wait for a writer.
        const QByteArray content = S_ISREG(before.st_mode) && f.open(QIODevice::ReadOnly) ? f.readAll() : "";
        f.close();

        // A shorter limit than usual, as a program that opened the FIFO to write would wait for a
        // reader. It is then killed, and its -1 fails the check of the exit code.
        const Outcome run = Quorvande({"--snapshot", path, "--time", "10:08:30"}, 20000);
        EXPECT_EQ(run.exitCode, 1) << "hung, or reported success";
        EXPECT_TRUE(run.err.contains(path) && run.err.contains(r.reason)) << run.err.toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(path.toLocal8Bit().constData(), &after), 0);
        // The same inode shows that the entry was not swapped for a new one. The mode covers its
        // type and permissions, and st_rdev which device a node stands for.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        if (S_ISREG(before.st_mode) && f.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(f.readAll(), content);
        }
        // Hidden entries are listed so that a temporary file with a leading dot is found, and
        // system entries because Qt counts FIFOs and device nodes among them.
        const QStringList left =
            QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_EQ(left.join(' ').toStdString(), r.onSmallDisk ? "filler shot.png" : "shot.png") << "no copy left";
    }
}

TEST_F(Snapshot, ALinkedPathIsWrittenAtItsTarget)
{
    const QString target = home.path() + "/real.png";
    const QString link = home.path() + "/link.png";
    // The link is relative and dangling at this point: real.png does not exist until the program
    // writes through the link.
    ASSERT_TRUE(QFile::link("real.png", link));
    const Outcome run = Quorvande({"--snapshot", link, "--time", "10:08:30"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Replacing the path itself by a new file would leave the right picture there but destroy the
    // link.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QImage(target).size(), QSize(600, 300));
}

TEST_F(Snapshot, TheScreenshotInTheTreeIsCurrent)
{
    // The AppStream screenshot, kept in the tree; the update-screenshot
    // target draws it again.
    const QImage kept(QStringLiteral(QUORVANDE_SOURCE_DIR "/app/screenshots/quorvande-10-08-30.png"));
    ASSERT_FALSE(kept.isNull());
    // Both go to one pixel format first, as images stored in different formats can compare unequal
    // with the same colours. A change to how 10:08:30 is drawn fails here until the kept picture
    // is drawn again.
    EXPECT_EQ(Shoot("10:08:30").convertToFormat(QImage::Format_RGB32), kept.convertToFormat(QImage::Format_RGB32));
}

} // namespace
