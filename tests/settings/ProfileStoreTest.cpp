/*
 * Tests how settings are stored, from parsing a single number up to several processes writing one
 * file. The fixture's helpers write and read the raw bytes, so a test can plant damage and see
 * exactly what a save or a read left behind. Saves by others come from a probe process, whose exit
 * code and error text are checked. The failure tests take away permissions or block the folder,
 * then require that the old values still read back.
 */
#include "settings/linux/ProfileStore.h"
#include "settings/StoredValue.h"
#include "tests/settings/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(StoredValue, AcceptsOnlyWhole32BitDecimalIntegers)
{
    struct Row {
        const char* text;
        std::optional<int> value;
    };
    // Accepted numbers run from -2147483648 to 4294967295, and those above INT_MAX wrap by 2^32:
    // 4294967295 - 4294967296 = -1. Spaces, hexadecimal and trailing characters are refused, not
    // skipped. "00000000001" is refused for its eleven digits although its value would fit.
    const Row rows[] = {
        {"0", 0},
        {"30", 30},
        {"-100", -100},
        {"+7", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MIN}, // unsigned: the same 32-bit pattern
        {"4294967295", -1},
        {"3293234", 3293234},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"12x", std::nullopt},
        {" 12", std::nullopt},
        {"0x10", std::nullopt},
        {"4294967296", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {"00000000001", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ParseStoredInt(r.text), r.value) << '"' << r.text << '"';
}

using Store = StoreFixture;

TEST_F(Store, EverySettingRoundTripsThroughTheUsersFile)
{
    const std::pair<Setting, int> values[] = {
        {Setting::WndX, -100},          {Setting::WndY, INT_MIN},          {Setting::WndWidth, INT_MAX},
        {Setting::WndHeight, 299},      {Setting::NoToolWindow, 1},        {Setting::Shadow, 7},
        {Setting::ColorLC, 0x00FFFFFF}, {Setting::ColorSubst, 0x00000000},
    };
    // One save for each setting, so every save must also carry over the ones before it. The values
    // include both ends of the int range and a colour of 0, which must not be taken for a missing
    // value.
    for (const auto& [setting, value] : values) {
        std::string reason;
        ASSERT_TRUE(SaveSettings({{setting, value}}, &reason)) << reason;
    }
    SetRegistryKey("uTorvel"); // a fresh store, as at the next start
    for (const auto& [setting, value] : values)
        EXPECT_EQ(ReadSetting(setting), value) << DefOf(setting).name;
    const QByteArray raw = ReadRaw();
    EXPECT_TRUE(raw.contains("[UserDefault]")) << raw.constData();
    EXPECT_TRUE(raw.contains("WndX=-100")) << raw.constData();
    EXPECT_TRUE(raw.contains("ColorLC=16777215")) << raw.constData();
}

TEST_F(Store, MissingOrBadValuesReadAsTheirDefaults)
{
    // Without a file every setting must give its default, and asking must not create one.
    ASSERT_FALSE(QFileInfo::exists(file));
    for (const SettingDef& def : kSettings)
        EXPECT_EQ(ReadSetting(def.setting), def.defaultValue) << def.name;
    EXPECT_FALSE(QFileInfo::exists(file)) << "reading created the file";

    WriteRaw(
        "[UserDefault]\n"
        "WndX=\n"
        "WndY=left\n"
        "WndWidth=640.5\n"
        "WndHeight=99999999999\n"
        "NoToolWindow=1,2\n"
        "Shadow=4294967295\n"
        "ColorLC=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x12)\n");
    // Each bad value falls back by itself: Shadow, on a line between bad ones, still reads as its
    // stored number.
    EXPECT_EQ(ReadSetting(Setting::WndX), 30);
    EXPECT_EQ(ReadSetting(Setting::WndY), 30);
    EXPECT_EQ(ReadSetting(Setting::WndWidth), 600);
    EXPECT_EQ(ReadSetting(Setting::WndHeight), 300);
    EXPECT_EQ(ReadSetting(Setting::NoToolWindow), 0);
    EXPECT_EQ(ReadSetting(Setting::Shadow), -1); // the unsigned pattern
    EXPECT_EQ(ReadSetting(Setting::ColorLC), 3293234);
    EXPECT_EQ(ReadSetting(Setting::ColorSubst), 9226400); // missing
}

TEST_F(Store, DamagedFileIsReadAsFarAsPossibleAndNeverRewrittenByReads)
{
    static const char garbage[] = "\x00\xff\xfe garbage \x01\x02\n[UserDefault]\nWndX=-40\nWndY=12\nWndY=77\nShado";
    // The length is passed because the text starts with a zero byte, where a plain string would
    // end; the 1 taken off is the literal's own terminator.
    QByteArray damaged(garbage, sizeof garbage - 1); // binary, with a zero byte
    // Leaves "Shado" as a cut-off key without a value and adds a section header that lacks its
    // bracket.
    damaged += "\n[Empty]\n[UserDefault\nColorSubst=123";
    WriteRaw(damaged);
    // Taken before the reads; together with the bytes it shows that no read wrote the file, not
    // even with the same contents.
    const QDateTime stamp = QFileInfo(file).lastModified();
    EXPECT_EQ(ReadSetting(Setting::WndX), -40);
    EXPECT_NE(ReadSetting(Setting::WndY), 30); // a duplicated key gives one of its values
    for (const SettingDef& def : kSettings)
        ReadSetting(def.setting);
    // The cut-off "Shado" must not count as Shadow, so the default 0 comes back.
    EXPECT_EQ(ReadSetting(Setting::Shadow), 0);
    EXPECT_EQ(ReadRaw(), damaged);
    EXPECT_EQ(QFileInfo(file).lastModified(), stamp);
}

TEST_F(Store, AWriteFromAnotherProcessIsSeenByTheNextRead)
{
    // This first read matters: a store that held on to what it read here would miss the probe's
    // write below.
    EXPECT_EQ(ReadSetting(Setting::Shadow), 0);
    ASSERT_EQ(Finish(Probe({"write", "Shadow", "1"})), 0);
    EXPECT_EQ(ReadSetting(Setting::Shadow), 1);
    ASSERT_EQ(Finish(Probe({"write", "Shadow", "0"})), 0);
    EXPECT_EQ(ReadSetting(Setting::Shadow), 0);
}

TEST_F(Store, ConcurrentWritersLoseNothingAndKeepUnknownEntries)
{
    WriteRaw("[Mine]\nnote=kept\n\n[UserDefault]\nColorLC=42\nExtra=yes\n");
    // Three writers, two probes and this process, each change a key of their own and end at 150. A
    // save built on an outdated copy of the file could put another writer's key back to a lower
    // number or drop it.
    QProcess* a = Probe({"hammer", "WndX", "150"});
    QProcess* b = Probe({"hammer", "WndY", "150"});
    for (int i = 1; i <= 150; ++i)
        ASSERT_TRUE(SaveSettings({{Setting::WndWidth, i}}));
    EXPECT_EQ(Finish(a), 0) << a->readAllStandardError().constData();
    EXPECT_EQ(Finish(b), 0) << b->readAllStandardError().constData();
    EXPECT_EQ(ReadSetting(Setting::WndX), 150);
    EXPECT_EQ(ReadSetting(Setting::WndY), 150);
    EXPECT_EQ(ReadSetting(Setting::WndWidth), 150);
    EXPECT_EQ(ReadSetting(Setting::ColorLC), 42);
    const QByteArray raw = ReadRaw();
    EXPECT_TRUE(raw.contains("note=kept")) << raw.constData();
    EXPECT_TRUE(raw.contains("Extra=yes")) << raw.constData();
}

TEST_F(Store, AFailedWriteIsReportedWithFileAndReasonAndChangesNothing)
{
    WriteRaw("[UserDefault]\nShadow=1\n");
    const QByteArray before = ReadRaw();
    const QString dir = folderPath;
    // Both are closed to writing: the file's mode bars changing it in place, the folder's mode
    // bars putting a new file in its place.
    ASSERT_EQ(chmod(dir.toLocal8Bit().constData(), 0555), 0);
    ASSERT_EQ(chmod(file.toLocal8Bit().constData(), 0444), 0);
    ASSERT_EQ(chmod(home.Home().toLocal8Bit().constData(), 0755), 0);

    QProcess* p = Probe({"--as-nobody", "write", "Shadow", "0"});
    EXPECT_EQ(Finish(p), 1);
    const QString err = QString::fromLocal8Bit(p->readAllStandardError()).trimmed();
    EXPECT_TRUE(err.contains(file)) << err.toStdString();
    EXPECT_TRUE(err.contains("Permission denied")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 0) << "one line: " << err.toStdString();
    // Opened again because removing or replacing files needs write permission on their folder.
    chmod(dir.toLocal8Bit().constData(), 0755);
    EXPECT_EQ(ReadRaw(), before);
    EXPECT_EQ(ReadSetting(Setting::Shadow), 1);
}

TEST_F(Store, AFileThatCannotBeReadIsNotReplaced)
{
    // Replacing it would keep only the value written and lose the others.
    WriteRaw("[UserDefault]\nColorLC=42\nWndX=-7\n");
    const QByteArray before = ReadRaw();
    const QString dir = folderPath;
    ASSERT_EQ(chmod(home.Home().toLocal8Bit().constData(), 0755), 0);
    // Here the folder lets anyone replace the file, and only reading it is barred. The save must
    // therefore stop because it could not read the old contents, not because writing failed.
    ASSERT_EQ(chmod(dir.toLocal8Bit().constData(), 0777), 0);
    ASSERT_EQ(chmod(file.toLocal8Bit().constData(), 0600), 0);
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a file this user owns and another cannot read";
    QProcess* p = Probe({"--as-nobody", "write", "Shadow", "1"});
    EXPECT_EQ(Finish(p), 1);
    EXPECT_EQ(ReadRaw(), before);
}

TEST_F(Store, AFailedWriteInThisProcessLeavesReadsOnTheStoredValue)
{
    // The configuration folder is a plain file: nothing can be saved.
    QTemporaryDir other;
    // A path that leads through a plain file fails with "Not a directory", whichever user runs the
    // test, so no change of permissions is needed.
    const QString blocked = other.path() + "/not-a-folder";
    QFile(blocked).open(QIODevice::WriteOnly);
    UseConfigHome(blocked);
    std::string reason;
    EXPECT_FALSE(SaveSettings({{Setting::Shadow, 1}}, &reason));
    EXPECT_EQ(reason, "Not a directory");
    EXPECT_EQ(SettingsFileName(), (blocked + "/uTorvel/QUORVANDE.conf").toStdString());
    // The refused 1 must not linger in memory: the read gives the default 0, as nothing was
    // stored.
    EXPECT_EQ(ReadSetting(Setting::Shadow), 0);
}

} // namespace
