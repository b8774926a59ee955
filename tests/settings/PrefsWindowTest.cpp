// The preferences dialog reached from the running clock's menu, by keyboard.
#include "tests/support/XDesktop.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(PreferencesWindow, NewColoursAndShadowsShowInTheNextFrame)
{
    XDesktop x;
    const unsigned id = x.StartClock({"--time", "13:05:07.600"});
    ASSERT_NE(id, 0u);
    const QRect clock = x.WindowRect(id);
    const QImage plain = x.Screenshot().copy(clock);
    // New colours, as the dialog's colour chooser would leave them for OK:
    // segments red, board blue.
    x.WriteSettings("ColorLC=255\nColorSubst=16711680");

    x.MenuCommand(clock.center(), "comma"); // 環境設定(&,)...
    const unsigned dialog = x.FindWindow(QStringLiteral("^環境設定$"));
    ASSERT_NE(dialog, 0u);
    // From OK: Cancel, the two colour buttons, then the shadow box.
    for (int i = 0; i < 4; ++i)
        x.Key("Tab");
    x.Key("space");
    x.Key("Return");

    EXPECT_EQ(x.Run("xdotool", {"search", "--onlyvisible", "--name", QStringLiteral("^環境設定$")}).trimmed(), "");
    const QString stored = x.ReadSettings();
    EXPECT_TRUE(stored.contains("Shadow=1\n")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("ColorLC=255\n")) << stored.toStdString();

    // The window now shows what the program renders with those settings:
    // the new colours and the shadows.
    const QImage shown = x.Screenshot().copy(clock);
    const QImage expected = x.Snapshot({"--time", "13:05:07.600"});
    const QRect inner(20, 20, 560, 260);
    EXPECT_LE(XDesktop::Difference(shown.copy(inner), expected.copy(inner)), 2);
    EXPECT_GT(XDesktop::Difference(shown.copy(inner), plain.copy(inner)), 100);
}

TEST(PreferencesWindow, TheColourChooserIsJapaneseAndLeavesNoFileBehind)
{
    XDesktop x;
    ASSERT_NE(x.StartClock({"--time", "13:05:07.600"}), 0u);
    x.Key("Menu");
    x.Key("comma"); // 環境設定(&,)...
    ASSERT_NE(x.FindWindow(QStringLiteral("^環境設定$")), 0u);
    x.Key("Tab"); // from OK past Cancel to the segment colour button
    x.Key("Tab");
    x.Key("space");
    EXPECT_NE(x.FindWindow(QStringLiteral("^色を選択$")), 0u) << "the chooser's title in Japanese";
    x.Key("Escape"); // the chooser
    x.Key("Escape"); // the preferences
    x.Key("Menu");
    x.Key("x");
    EXPECT_EQ(x.WaitClockExit(), 0);
    // Only the program's own settings and their lock: no file of Qt's (the
    // copy's number is held in the session's runtime folder).
    const QStringList files = QDir(x.ConfigHome()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(files, QStringList{"uTorvel"});
    EXPECT_EQ(QDir(x.ConfigHome() + "/uTorvel").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"QUORVANDE.conf", "QUORVANDE.conf.lock"}));
}

} // namespace
