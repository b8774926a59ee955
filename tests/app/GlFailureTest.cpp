// A machine without usable OpenGL: one message, then a clock window that
// lives on without drawing and ends cleanly.
#include "tests/support/XDesktop.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(GlFailure, OneMessageThenTheWindowWithoutOpenGl)
{
    struct Case {
        const char* mode; // forced, or "" for a display server without OpenGL
        const char* message;
    };
    const Case cases[] = {
        {"choose", "ChoosePixelFormat failed"}, {"set", "SetPixelFormat failed"}, {"", "ChoosePixelFormat failed"}};
    for (const auto& [mode, message] : cases) {
        SCOPED_TRACE(mode);
        XDesktop::Options options;
        options.glx = *mode != '\0';
        XDesktop x(options);
        const QStringList env =
            options.glx ? QStringList{QStringLiteral("QUORVANDE_GL_FAILURE=%1").arg(mode)} : QStringList{};
        x.StartClock({}, env);
        // The box comes first, captioned with the program's name.
        const unsigned box = x.FindWindow("^QUORVANDE$");
        ASSERT_NE(box, 0u);
        const QRect boxRect = x.WindowRect(box);
        EXPECT_LT(boxRect.width(), 600);
        const QString shot = x.Run("xdotool", {"search", "--onlyvisible", "--name", "^QUORVANDE$"});
        EXPECT_EQ(shot.split('\n', Qt::SkipEmptyParts).size(), 1) << "exactly one box";
        x.Key("Return");
        // Then the clock's window, as usual, though it draws nothing.
        const unsigned clock = x.FindWindow("^QUORVANDE$");
        ASSERT_NE(clock, 0u);
        EXPECT_EQ(x.WindowRect(clock), QRect(30, 30, 600, 300));
        // Time passes and nothing is drawn: no frame without OpenGL.
        EXPECT_EQ(x.Pictures(QRect(30, 30, 600, 300), 1200).size(), 1u) << "the window changed";
        EXPECT_EQ(x.Clock().state(), QProcess::Running);
        EXPECT_EQ(x.EndClock(SIGTERM), 0);
        EXPECT_TRUE(x.ReadSettings().contains("WndWidth=600\n"));
        const QString err = QString::fromLocal8Bit(x.Clock().readAllStandardError());
        EXPECT_EQ(err.count(QStringLiteral("quorvande: ") + message), 1) << err.toStdString();
        const bool choose = message == std::string("ChoosePixelFormat failed");
        EXPECT_FALSE(err.contains(choose ? "SetPixelFormat" : "ChoosePixelFormat"));
    }
}

} // namespace
