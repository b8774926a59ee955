// What the running clock stores of its window as the user chooses it: a
// store that fails (a full disk, a lock another program keeps) is tried
// again until it lands, saying so once, so that a kill once it could land
// loses nothing; and of what the window manager does, only what the user
// chose.
#include "frame/SaveSchedule.h"
#include "tests/support/Eventually.h"
#include "tests/support/SettingsFile.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/XDesktop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

// Standard error as read so far, once it holds `line` (or after a while).
QString WaitForLine(QProcess& clock, QString& err, const QString& line, int ms = 15000)
{
    clock.setReadChannel(QProcess::StandardError);
    return Eventually(
        [&] {
            clock.waitForReadyRead(50);
            err += QString::fromLocal8Bit(clock.readAllStandardError());
            return err;
        },
        [&](const QString& seen) { return seen.contains(line); }, ms);
}

TEST(Window, AStoreThatFailsIsTriedAgainUntilItLandsAndSaysSoOnce)
{
    struct Row {
        const char* what;
        bool fullDisk;
        bool linked = false; // the settings file has a second name
    };
    const Row rows[] = {
        {"a full disk", true},
        {"a full disk, the file hard-linked (updated in place)", true, true},
        {"another program holds the lock past the wait", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The settings on a disk of their own, where the disk is the fault.
        std::unique_ptr<SmallDisk> disk;
        if (r.fullDisk) {
            disk = std::make_unique<SmallDisk>(64);
            if (!disk->Ok())
                GTEST_SKIP() << disk->SkipReason().toStdString();
        }
        // While another program holds the lock, the clock's saving thread
        // ticks as it waits for it.
        XDesktop x({.ownTimers = r.fullDisk ? QList<QByteArray>{} : QList<QByteArray>{"saving"}});
        const QString home = disk ? disk->Path() : x.ConfigHome();
        WriteUserDefault(home, "WndX=30\nWndY=30\nWndWidth=600\nWndHeight=300");
        const QString file = SettingsFileIn(home);
        const QString second = home + "/second.conf";
        if (r.linked) {
            ASSERT_EQ(::link(file.toLocal8Bit().constData(), second.toLocal8Bit().constData()), 0);
        }
        const unsigned id = x.StartClock({"--time", "10:08:20"}, {"XDG_CONFIG_HOME=" + home});
        ASSERT_NE(id, 0u);

        QProcess holder;
        QString line = "quorvande: could not save settings to '" + file + "': ";
        if (disk) {
            ASSERT_TRUE(disk->LeaveFree(0));
            line += r.linked ? "cannot keep the old contents in '" + file + ".undo': No space left on device"
                             : "No space left on device";
        } else {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", home);
            holder.setProcessEnvironment(env);
            holder.start(QStringLiteral(SETTINGS_PROBE), {"hold"});
            ASSERT_TRUE(holder.waitForReadyRead(10000));
            ASSERT_EQ(holder.readAllStandardOutput(), "held\n");
            line += "another running program holds the lock file '" + file + ".lock'";
        }

        // A drag, stored in vain; two more, each given the time for a store
        // of its own, and more tries, in vain too.
        x.Drag({300, 200}, {300 + 20, 200 + 10});
        QString err;
        ASSERT_TRUE(WaitForLine(x.Clock(), err, line).contains(line)) << err.toStdString();
        for (int i = 2; i <= 3; ++i) {
            x.Drag({300, 200}, {300 + 20, 200 + 10});
            x.WaitOut(static_cast<int>(CSaveSchedule::kQuiet + CSaveSchedule::kInterval));
        }
        ASSERT_EQ(x.WaitForRect(id, QRect(90, 60, 600, 300)), QRect(90, 60, 600, 300));
        x.WaitOut(static_cast<int>(CSaveSchedule::kInterval));
        err += QString::fromLocal8Bit(x.Clock().readAllStandardError());
        EXPECT_EQ(err.count("quorvande:"), 1) << "told more than once: " << err.toStdString();
        EXPECT_EQ(ReadSettingsIn(home), "[UserDefault]\nWndX=30\nWndY=30\nWndWidth=600\nWndHeight=300\n");

        // The fault goes: the next try lands, and a kill loses nothing.
        if (disk) {
            ASSERT_TRUE(disk->LeaveFree(48));
        } else {
            holder.closeWriteChannel();
            ASSERT_TRUE(holder.waitForFinished(5000));
        }
        const QString moved = "[UserDefault]\nWndX=90\nWndY=60\nWndWidth=600\nWndHeight=300\n";
        EXPECT_EQ(Eventually([&] { return ReadSettingsIn(home); }, [&](const QString& s) { return s == moved; }),
                  moved);
        ::kill(static_cast<pid_t>(x.Clock().processId()), SIGKILL);
        EXPECT_EQ(x.WaitClockExit(), -1);
        EXPECT_EQ(ReadSettingsIn(home), moved);
        if (r.linked) {
            QFile f(second);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(f.readAll()), moved) << "still one file";
        }
        err += QString::fromLocal8Bit(x.Clock().readAllStandardError());
        EXPECT_EQ(err.count("quorvande:"), 1) << err.toStdString();
    }
}

} // namespace
