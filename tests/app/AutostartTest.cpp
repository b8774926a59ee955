// Starting at login on Linux: the autostart entry's text, what it starts,
// and the file made and removed.
#include "app/linux/Autostart.h"
#include "tests/support/TempSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Line(const std::string& entry, const std::string& key)
{
    const std::size_t at = entry.find("\n" + key + "=");
    const std::size_t from = at + key.size() + 2;
    return at == std::string::npos ? std::string() : entry.substr(from, entry.find('\n', from) - from);
}

std::string ExecLine(const std::string& entry)
{
    return Line(entry, "Exec");
}

// Desktop entries quote an argument with anything but plain characters,
// escape ", `, $ and \ inside the quotes, then escape every backslash
// again for the key's string, and double % (a field code otherwise).
TEST(Autostart, TheEntryStartsTheProgramQuotedAsDesktopEntriesWant)
{
    struct Row {
        const char* program;
        const char* exec;
    };
    const Row rows[] = {
        {"quorvande", "quorvande"},
        {"/usr/bin/quorvande", "/usr/bin/quorvande"},
        {"/home/a b/quorvande", "\"/home/a b/quorvande\""},
        {"/opt/100%/quorvande", "\"/opt/100%%/quorvande\""},
        {"/opt/$HOME/q", "\"/opt/\\\\$HOME/q\""},
        {"/opt/a\"b/q", "\"/opt/a\\\\\"b/q\""},
        {"/opt/a\\b/q", "\"/opt/a\\\\\\\\b/q\""},
        {"/opt/`x`/q", "\"/opt/\\\\`x\\\\`/q\""},
        {"/opt/a;b/q", "\"/opt/a;b/q\""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ExecLine(CAutostart::EntryText(r.program)), r.exec) << r.program;
    // The program looked for before the entry is started: where it is gone
    // (the package removed), the session skips the entry. A string key,
    // in which only the backslash is escaped.
    const Row tryExec[] = {{"quorvande", "quorvande"},
                           {"/home/a b/quorvande", "/home/a b/quorvande"},
                           {"/opt/100%/quorvande", "/opt/100%/quorvande"},
                           {"/opt/a\\b/q", "/opt/a\\\\b/q"}};
    for (const Row& r : tryExec)
        EXPECT_EQ(Line(CAutostart::EntryText(r.program), "TryExec"), r.exec) << r.program;
    const std::string entry = CAutostart::EntryText("quorvande");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\nName=QUORVANDE\n", 0), 0u) << entry;
}

TEST(Autostart, StartsTheProgramByNameOnlyWhenThatNameIsThisProgram)
{
    EXPECT_EQ(CAutostart::ProgramToStart("/usr/bin/quorvande", "/usr/bin/quorvande"), "quorvande");
    EXPECT_EQ(CAutostart::ProgramToStart("/home/u/build/quorvande", "/usr/bin/quorvande"), "/home/u/build/quorvande");
    EXPECT_EQ(CAutostart::ProgramToStart("/home/u/build/quorvande", ""), "/home/u/build/quorvande");
}

// The login session starts the entry elsewhere than here: a folder of PATH
// that is relative (".", an empty entry, "bin") finds nothing there, and
// only an absolute one lets the entry start the program by its name.
TEST(Autostart, OnlyAnAbsoluteFolderOfThePathStartsTheProgramByName)
{
    TempSettings home;
    char self[PATH_MAX];
    ASSERT_NE(::realpath("/proc/self/exe", self), nullptr);
    const QString bin = home.Home() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(self), bin + "/quorvande"));
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(self), home.Home() + "/quorvande"));
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.Home()));
    for (const char* path : {".", "", ":", "bin", "bin:.::"})
        EXPECT_EQ(CAutostart::ThisProgram(path), self) << "PATH=" << path;
    EXPECT_EQ(CAutostart::ThisProgram(("bin:" + bin).toStdString()), "quorvande");
    QDir::setCurrent(here);
}

// What no entry can hold is refused with one line naming it, and no entry
// is made; what it can hold makes an entry the desktop's own check takes.
TEST(Autostart, APathNoEntryCanHoldIsRefusedAndEveryOtherValidates)
{
    TempSettings home;
    std::string reason;
    for (const char* program : {"/opt/a\nb/quorvande", "/opt/a\rb/quorvande", "/opt/a\tb/quorvande",
                                "/opt/\xff\xfe/quorvande", "/opt/\x7f/quorvande"}) {
        SCOPED_TRACE(program);
        EXPECT_FALSE(CAutostart::Enable(program, &reason));
        EXPECT_NE(reason.find("cannot start '/opt/"), std::string::npos) << reason;
        EXPECT_EQ(reason.find_first_of("\n\r\t"), std::string::npos) << "one line";
        EXPECT_FALSE(CAutostart::Exists());
    }
    for (const char* program : {"quorvande", "/home/a b/quorvande", "/opt/100%/q", "/opt/$HOME/q", "/opt/a\"b/q",
                                "/opt/a\\b/q", "/opt/`x`/q", "/home/\u30e6\u30fc\u30b6\u30fc/bin/quorvande"}) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(CAutostart::Enable(program, &reason)) << reason;
        QProcess validate;
        validate.start("desktop-file-validate", {QString::fromStdString(CAutostart::EntryPath())});
        ASSERT_TRUE(validate.waitForFinished(10000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().constData();
    }
}

// The entry is the clock's own regular file in the autostart folder: what
// is at its name is replaced, a link never followed (its target is neither
// made nor changed), another hard link keeps what it had, and what a write
// cut short left beside it goes with the next write.
TEST(Autostart, TheEntryIsTheClocksOwnFileWhateverWasThere)
{
    TempSettings home;
    const QString entry = QString::fromStdString(CAutostart::EntryPath());
    const QString folder = QFileInfo(entry).path();
    const QString outside = home.Home() + "/outside.desktop";
    struct Row {
        const char* what;
        std::function<void()> plant;
        bool outsideExists; // afterwards, as it was
    };
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    };
    const Row rows[] = {
        {"a dangling link", [&] { ASSERT_TRUE(QFile::link(outside, entry)); }, false},
        {"a link to a file elsewhere",
         [&] {
             write(outside, "mine\n");
             ASSERT_TRUE(QFile::link(outside, entry));
         },
         true},
        {"a second hard link",
         [&] {
             write(outside, "mine\n");
             ASSERT_EQ(::link(outside.toLocal8Bit().constData(), entry.toLocal8Bit().constData()), 0);
         },
         true},
        {"the leftovers of writes cut short",
         [&] {
             write(entry + ".saving-AbC123", "[Desktop Entry]\nTer");
             write(entry + ".undo", "quorvande-undo 2 1 2 3 4\n");
         },
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QDir(folder).removeRecursively();
        QFile::remove(outside);
        ASSERT_TRUE(QDir().mkpath(folder));
        r.plant();
        std::string reason;
        ASSERT_TRUE(CAutostart::Enable("/opt/q/quorvande", &reason)) << reason;
        struct stat info {};
        ASSERT_EQ(::lstat(entry.toLocal8Bit().constData(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_nlink, 1u);
        QFile f(entry);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toStdString(), CAutostart::EntryText("/opt/q/quorvande"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"com.utorvel.quorvande.desktop"});
        EXPECT_EQ(QFileInfo::exists(outside), r.outsideExists);
        if (r.outsideExists) {
            QFile o(outside);
            ASSERT_TRUE(o.open(QIODevice::ReadOnly));
            EXPECT_EQ(o.readAll(), "mine\n") << "written through";
        }
    }
}

TEST(Autostart, IsMadeInTheConfigurationHomeAndRemoved)
{
    TempSettings home;
    const QString entry = home.Home() + "/autostart/com.utorvel.quorvande.desktop";
    EXPECT_EQ(CAutostart::EntryPath(), entry.toStdString());
    EXPECT_FALSE(CAutostart::Exists());
    std::string reason;
    ASSERT_TRUE(CAutostart::Enable("/opt/q u/quorvande", &reason)) << reason;
    EXPECT_TRUE(CAutostart::Exists());
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), CAutostart::EntryText("/opt/q u/quorvande"));
    ASSERT_TRUE(CAutostart::Disable(&reason)) << reason;
    EXPECT_FALSE(CAutostart::Exists());
    EXPECT_TRUE(CAutostart::Disable(&reason)) << "already gone is no failure";
}

// Where the folder cannot be made, the failure names the place and leaves
// nothing behind.
TEST(Autostart, AFolderThatCannotBeMadeFailsWithItsName)
{
    TempSettings home;
    QFile blocker(home.Home() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would be
    blocker.close();
    std::string reason;
    EXPECT_FALSE(CAutostart::Enable("quorvande", &reason));
    EXPECT_NE(reason.find("autostart"), std::string::npos) << reason;
    EXPECT_FALSE(CAutostart::Exists());
    EXPECT_EQ(QDir(home.Home()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"autostart"});
}

} // namespace
