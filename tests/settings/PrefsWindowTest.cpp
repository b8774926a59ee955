// The preferences dialog reached from the running clock's menu, by keyboard.
#include "tests/support/XDesktop.h"

#include <gtest/gtest.h>

namespace {

TEST(PreferencesWindow, ShadowsSwitchedOnShowInTheNextFrame)
{
    XDesktop x;
    const unsigned id = x.StartClock({"--time", "13:05:07.600"});
    ASSERT_NE(id, 0u);
    const QRect clock = x.WindowRect(id);
    const QImage plain = x.Screenshot().copy(clock);

    x.MouseMove(clock.center().x(), clock.center().y());
    x.Run("xdotool", {"click", "3"});
    XDesktop::Pause(400);
    x.Key("comma"); // 環境設定(&,)...
    const unsigned dialog = x.FindWindow(QStringLiteral("^環境設定$"));
    ASSERT_NE(dialog, 0u);
    // From OK: Cancel, the two colour buttons, then the shadow box.
    for (int i = 0; i < 4; ++i)
        x.Key("Tab");
    x.Key("space");
    x.Key("Return");
    XDesktop::Pause(600); // a couple of ticks

    EXPECT_EQ(x.Run("xdotool", {"search", "--onlyvisible", "--name", QStringLiteral("^環境設定$")}).trimmed(), "");
    const QString stored = x.ReadSettings();
    EXPECT_TRUE(stored.contains("Shadow=1\n")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("ColorLC=3293234\n")) << stored.toStdString();

    const QImage shaded = x.Screenshot().copy(clock);
    int darker = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int px = 0; px < plain.width(); ++px) {
            const QRgb a = plain.pixel(px, y), b = shaded.pixel(px, y);
            if (qGray(b) + 2 < qGray(a))
                ++darker;
        }
    EXPECT_GT(darker, 200) << "the shadows show on the board";
}

} // namespace
