// The Windows installer under Wine, as a user or an administrator's script
// runs it: silently, for the signed-in user alone; what it puts in place,
// the clock it installs, a start at sign-in, an upgrade over an older
// version and the removal, each with the user's settings kept.
#include "tests/app/WindowsProgramFixture.h"
#include "tests/support/Eventually.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace {

const QString kInstaller = QStringLiteral(INSTALLER);
const QString kOlderInstaller = QStringLiteral(OLDER_INSTALLER);
const QString kUninstallKey =
    QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QUORVANDE");
const QString kRunKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

class WindowsInstaller : public WindowsProgram {
protected:
    void SetUp() override
    {
        WindowsProgram::SetUp();
        folder = wine.Expanded("%LOCALAPPDATA%\\Programs\\QUORVANDE");
        shortcut = wine.Expanded("%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\QUORVANDE.lnk");
        ASSERT_TRUE(folder.startsWith("C:\\users\\")) << folder.toStdString();
    }

    // The installer's exit code.
    int Install(const QString& installer, const QStringList& switches = {"/S"})
    {
        int code = -1;
        wine.Run(QStringList{installer} + switches, &code, 60000);
        return code;
    }

    bool Exists(const QString& windowsPath) { return QFileInfo::exists(wine.UnixPath(windowsPath)); }

    // The start-at-sign-in value, if any.
    std::optional<QString> RunValue()
    {
        const auto values = wine.Values(kRunKey);
        const auto it = values.find("QUORVANDE");
        return it == values.end() ? std::nullopt : std::optional<QString>(it->second);
    }

    unsigned StartInstalled()
    {
        wine.LaunchClock({}, folder + "\\QUORVANDE.exe");
        return WaitForClock();
    }

    QString folder;
    QString shortcut;
};

TEST_F(WindowsInstaller, SilentInstallPutsTheProgramItsShortcutAndItsEntryInPlace)
{
    ASSERT_EQ(Install(kInstaller), 0);

    const QString exe = folder + "\\QUORVANDE.exe";
    QFile installed(wine.UnixPath(exe));
    QFile built(QStringLiteral(QUORVANDE_EXE));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    EXPECT_TRUE(installed.readAll() == built.readAll()) << "the installed program is not the build's";
    for (const QString& file : {QString("QUORVANDE.ico"), QString("Uninstall.exe")})
        EXPECT_TRUE(Exists(folder + "\\" + file)) << file.toStdString();
    EXPECT_TRUE(Exists(shortcut)) << shortcut.toStdString();

    const auto entry = wine.Values(kUninstallKey);
    const Values expected = {
        {"DisplayName", "REG_SZ QUORVANDE"},
        {"DisplayVersion", "REG_SZ " QUORVANDE_VERSION},
        {"Publisher", "REG_SZ uTorvel"},
        {"DisplayIcon", "REG_SZ " + folder + "\\QUORVANDE.ico"},
        {"InstallLocation", "REG_SZ " + folder},
        {"UninstallString", "REG_SZ \"" + folder + "\\Uninstall.exe\""},
        {"QuietUninstallString", "REG_SZ \"" + folder + "\\Uninstall.exe\" /S"},
        {"NoModify", "REG_DWORD 0x1"},
        {"NoRepair", "REG_DWORD 0x1"},
    };
    for (const auto& [name, value] : expected) {
        const auto it = entry.find(name);
        ASSERT_NE(it, entry.end()) << name.toStdString();
        EXPECT_EQ(it->second, value) << name.toStdString();
    }
    // In kilobytes: the program, its icon and the uninstaller.
    const std::optional<qint64> kilobytes = wine.Dword(kUninstallKey, "EstimatedSize");
    ASSERT_TRUE(kilobytes);
    EXPECT_GT(*kilobytes, built.size() / 1024);
    EXPECT_LT(*kilobytes, 4 * built.size() / 1024);

    EXPECT_FALSE(RunValue()) << "started at sign-in without being asked";
    EXPECT_TRUE(wine.Settings().empty()) << "the installer wrote the clock's settings";
}

TEST_F(WindowsInstaller, TheStartMenuShortcutStartsTheInstalledClock)
{
    ASSERT_EQ(Install(kInstaller), 0);
    const QImage desktop = x.Screenshot();
    wine.Run({"start", "/unix", wine.UnixPath(shortcut)});
    const unsigned id = WaitForClock();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(x.WindowRect(id), QRect(30, 30, 600, 300));
    EXPECT_TRUE(ShowsSnapshot(desktop));
}

// Whether the text in the push button at `r` of `shot` has room on both
// sides: its dark glyphs keep clear of the button's edges.
::testing::AssertionResult TextHasRoom(const QImage& shot, const QRect& r)
{
    int left = r.right(), right = r.left();
    for (int y = r.top() + r.height() / 4; y <= r.bottom() - r.height() / 4; ++y)
        for (int x = r.left() + 2; x <= r.right() - 2; ++x)
            if (qGray(shot.pixel(x, y)) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (right < left)
        return ::testing::AssertionFailure() << "no text";
    constexpr int kRoom = 5;
    if (left - r.left() < kRoom || r.right() - right < kRoom)
        return ::testing::AssertionFailure()
               << "the text runs from " << left - r.left() << " to " << r.right() - right << " pixels of the edges";
    return ::testing::AssertionSuccess();
}

// As a Japanese user sees it, the installer's buttons hold their texts:
// インストール(&I) is wider than the buttons of the installer's stubs.
TEST_F(WindowsInstaller, TheJapaneseInstallersButtonsHoldTheirTexts)
{
    wine.LaunchClock({}, kInstaller, {"LC_ALL=ja_JP.UTF-8"});
    ASSERT_NE(x.FindWindow("^QUORVANDE .", 20000), 0u); // its caption: QUORVANDE セットアップ
    // From the folder to the components: Back, Install, Cancel.
    wine.Run({QStringLiteral(DIALOG_PROBE), "--click", "QUORVANDE *", "1"});
    const auto texts = [&] { return DialogTexts("QUORVANDE *"); };
    ASSERT_TRUE(Eventually(texts, [](const QStringList& t) {
                    return t.contains("1|Button|インストール(&I)");
                }).contains("1|Button|インストール(&I)"));
    x.Settle(); // its first paint
    const QImage shot = x.Screenshot();
    int buttons = 0;
    for (const QString& line : wine.Run({QStringLiteral(DIALOG_PROBE), "--rects", "QUORVANDE *"}).split('\n')) {
        const QStringList f = line.trimmed().split('|');
        if (f.size() != 5 || !QStringList{"1", "2", "3"}.contains(f[0]))
            continue;
        ++buttons;
        EXPECT_TRUE(TextHasRoom(shot, QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt())))
            << "button " << f[0].toStdString();
    }
    EXPECT_EQ(buttons, 3);
}

// The switch asks for a start at sign-in; an upgrade keeps what was chosen;
// removal takes it away.
TEST_F(WindowsInstaller, AStartAtSignInIsWrittenOnlyWhenAskedAndKeptByAnUpgrade)
{
    ASSERT_EQ(Install(kOlderInstaller), 0);
    EXPECT_FALSE(RunValue());
    ASSERT_EQ(Install(kInstaller, {"/S", "/AUTOSTART"}), 0);
    const QString value = "REG_SZ \"" + folder + "\\QUORVANDE.exe\"";
    EXPECT_EQ(RunValue(), value);
    ASSERT_EQ(Install(kInstaller), 0);
    EXPECT_EQ(RunValue(), value);

    int code = -1;
    wine.Run({folder + "\\Uninstall.exe", "/S"}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Eventually([&] { return RunValue(); }, [](const auto& v) { return !v; }, 20000));
}

// The older version's clock runs with stored settings and has been moved:
// the upgrade closes it (it stores its place), replaces the program in
// place and starts the new one where the old one was.
TEST_F(WindowsInstaller, AnUpgradeOverAnOlderVersionKeepsTheSettingsAndTheRunningClock)
{
    ASSERT_EQ(Install(kOlderInstaller), 0);
    EXPECT_EQ(wine.Values(kUninstallKey)["DisplayVersion"], "REG_SZ 1.0.0");
    wine.SetValue("Shadow", "REG_DWORD", "1");
    wine.SetValue("ColorLC", "REG_DWORD", "0x00ff00");
    const unsigned id = StartInstalled();
    ASSERT_NE(id, 0u);
    x.Drag({300, 150}, {357, 183});
    const QRect moved(87, 63, 600, 300);
    ASSERT_EQ(x.WaitForRect(id, moved), moved);

    ASSERT_EQ(Install(kInstaller), 0);
    EXPECT_EQ(wine.Values(kUninstallKey)["DisplayVersion"], "REG_SZ " QUORVANDE_VERSION);
    EXPECT_EQ(wine.Settings(), (Values{{"Shadow", "REG_DWORD 0x1"},
                                       {"ColorLC", "REG_DWORD 0xff00"},
                                       {"WndX", "REG_DWORD 0x57"},
                                       {"WndY", "REG_DWORD 0x3f"},
                                       {"WndWidth", "REG_DWORD 0x258"},
                                       {"WndHeight", "REG_DWORD 0x12c"}}));
    EXPECT_EQ(wine.WaitClockExit(), 0) << "the older clock was not closed";
    const unsigned again = WaitForClock();
    ASSERT_NE(again, 0u) << "the new clock was not started";
    EXPECT_EQ(x.WindowRect(again), moved);
}

// A clock that does not answer cannot be closed: the installer waits its
// ten seconds, says so in its exit code and leaves the installed version as
// it was; the clock, once it answers again, closes as it was asked.
TEST_F(WindowsInstaller, AClockThatDoesNotAnswerLeavesTheInstalledVersionAsItWas)
{
    ASSERT_EQ(Install(kOlderInstaller), 0);
    ASSERT_NE(StartInstalled(), 0u);
    const qint64 clock = wine.ClockPid();
    ASSERT_GT(clock, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(clock), SIGSTOP), 0);
    EXPECT_EQ(Install(kInstaller), 2);
    EXPECT_EQ(wine.Values(kUninstallKey)["DisplayVersion"], "REG_SZ 1.0.0");
    EXPECT_TRUE(Exists(folder + "\\QUORVANDE.exe"));
    ::kill(static_cast<pid_t>(clock), SIGCONT);
    EXPECT_EQ(wine.WaitClockExit(), 0);
}

// The uninstaller returns before it has finished (it runs from a copy of
// itself): what it removes is waited for.
TEST_F(WindowsInstaller, SilentRemovalWithTheClockRunningLeavesOnlyTheSettings)
{
    ASSERT_EQ(Install(kInstaller, {"/S", "/AUTOSTART"}), 0);
    wine.SetValue("Shadow", "REG_DWORD", "1");
    ASSERT_NE(StartInstalled(), 0u);

    const QString quiet = wine.Values(kUninstallKey)["QuietUninstallString"];
    ASSERT_EQ(quiet, "REG_SZ \"" + folder + "\\Uninstall.exe\" /S");
    int code = -1;
    wine.Run({folder + "\\Uninstall.exe", "/S"}, &code);
    EXPECT_EQ(code, 0);
    const QString unixFolder = wine.UnixPath(folder);
    EXPECT_FALSE(Eventually([&] { return QFileInfo::exists(unixFolder); }, [](bool there) { return !there; }, 20000))
        << "the program's folder is left";
    EXPECT_FALSE(Exists(shortcut));
    EXPECT_TRUE(wine.Values(kUninstallKey).empty());
    EXPECT_FALSE(RunValue());
    EXPECT_EQ(wine.WaitClockExit(), 0);
    const auto settings = wine.Settings();
    EXPECT_EQ(settings.count("Shadow"), 1u);
    EXPECT_EQ(settings.count("WndX"), 1u) << "the closed clock stored its place";
}

} // namespace
