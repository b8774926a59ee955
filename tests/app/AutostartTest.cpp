// Starting at login on Linux: the autostart entry's text, what it starts,
// and the file made and removed.
#include "app/linux/Autostart.h"
#include "tests/support/TempSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

std::string ExecLine(const std::string& entry)
{
    const std::size_t at = entry.find("\nExec=");
    return at == std::string::npos ? std::string() : entry.substr(at + 6, entry.find('\n', at + 1) - at - 6);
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
    const std::string entry = CAutostart::EntryText("quorvande");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\nName=QUORVANDE\n", 0), 0u) << entry;
}

TEST(Autostart, StartsTheProgramByNameOnlyWhenThatNameIsThisProgram)
{
    EXPECT_EQ(CAutostart::ProgramToStart("/usr/bin/quorvande", "/usr/bin/quorvande"), "quorvande");
    EXPECT_EQ(CAutostart::ProgramToStart("/home/u/build/quorvande", "/usr/bin/quorvande"), "/home/u/build/quorvande");
    EXPECT_EQ(CAutostart::ProgramToStart("/home/u/build/quorvande", ""), "/home/u/build/quorvande");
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
