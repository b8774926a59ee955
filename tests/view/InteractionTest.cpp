// Pointer interaction with the running clock, as a user does it: drags
// that move and size the window, Ctrl- and Shift-drags that turn and shift
// the clock, and the right-click menu.
#include "tests/support/XDesktop.h"

#include <gtest/gtest.h>

namespace {

// With a window manager (which moves and sizes on request) and without
// one (the program moves and sizes by itself).
class Interaction : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        x = std::make_unique<XDesktop>(XDesktop::Options{.windowManager = GetParam()});
        ASSERT_TRUE(x->Ok());
        // A frozen time: the picture changes only when the camera does.
        id = x->StartClock({"--time", "10:08:12.200"});
        ASSERT_NE(id, 0u);
    }

    QRect Rect() { return x->WindowRect(id); }
    QImage Clock() { return x->Screenshot().copy(Rect()); }

    std::unique_ptr<XDesktop> x;
    unsigned id = 0;
};

TEST_P(Interaction, PlainDragMovesTheWindowByThePointersTravel)
{
    const QRect before = Rect();
    x->Drag({200, 130}, {200 + 137, 130 + 61});
    EXPECT_EQ(Rect(), before.translated(137, 61));
    x->Drag({300, 300}, {300 - 250, 300 - 180}); // up and left, past the screen's edge
    EXPECT_EQ(Rect(), before.translated(137 - 250, 61 - 180));
}

TEST_P(Interaction, CornerDragSizesTheWindowDownToTheMinimum)
{
    const QRect before = Rect(); // 30,30 600x300: the corner zone is x 599..629, y 299..329
    x->Drag({620, 320}, {620 + 80, 320 + 40});
    EXPECT_EQ(Rect(), QRect(before.topLeft(), before.size() + QSize(80, 40)));
    x->Drag({700, 360}, {200, 100});
    EXPECT_EQ(Rect(), QRect(before.topLeft(), QSize(200, 100)));
    // The rounded region follows the new size.
    EXPECT_TRUE(x->Run("xwininfo", {"-shape", "-id", QString::number(id)}).contains("194x94+3+3"));
}

TEST_P(Interaction, DragJustOutsideTheCornerZoneMoves)
{
    const QRect before = Rect();
    x->Drag({30 + 600 - 32, 320}, {30 + 600 - 32 + 20, 320 + 20}); // x = right - 32: not in the zone
    EXPECT_EQ(Rect(), before.translated(20, 20));
}

TEST_P(Interaction, CtrlDragTurnsAndShiftDragShiftsTheClockInPlace)
{
    const QRect place = Rect();
    for (const char* key : {"ctrl", "shift"}) {
        SCOPED_TRACE(key);
        const QImage before = Clock();
        x->MouseMove(330, 180);
        x->KeyDown(key);
        x->MouseDown(1);
        for (int i = 1; i <= 5; ++i)
            x->MouseMove(330 + 8 * i, 180 - 4 * i);
        x->MouseUp(1);
        x->KeyUp(key);
        EXPECT_EQ(Rect(), place) << "the window stays where it is";
        const QImage moved = Clock();
        EXPECT_NE(moved, before) << "the clock turned or shifted";
    }
}

TEST_P(Interaction, RightClickOpensTheMenuAndEscapeClosesIt)
{
    const QImage empty = x->Screenshot();
    x->MouseMove(250, 150);
    x->Run("xdotool", {"click", "3"});
    XDesktop::Pause(400);
    const QImage open = x->Screenshot();
    // The menu hangs from the pointer, down and to the right.
    const QRect below(252, 152, 120, 40);
    EXPECT_NE(open.copy(below), empty.copy(below));
    x->Key("Escape");
    XDesktop::Pause(200);
    EXPECT_EQ(x->Screenshot().copy(below), empty.copy(below));
    EXPECT_EQ(x->Clock().state(), QProcess::Running);

    // The keyboard's menu key opens it too; its Exit item ends the program
    // and keeps the geometry.
    x->Key("Menu");
    XDesktop::Pause(300);
    x->Key("x");
    EXPECT_EQ(x->WaitClockExit(), 0);
    EXPECT_TRUE(x->ReadSettings().contains("WndX=30\n"));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, Interaction, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

} // namespace
