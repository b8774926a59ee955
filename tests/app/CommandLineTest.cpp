/*
 * Checks how a list of arguments becomes a CommandLine, and how the display platform is chosen and
 * judged from plain values, without starting the program or opening a display. Most cases are rows
 * of a table: each row goes through the function under test, and the fields of the result are
 * compared with the row's. A failed parse comes back as the Error action with its text in error,
 * so the tests look at action before they rely on the other fields. The tests share no state and
 * can run in any order.
 */
#include "app/linux/CommandLine.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

// Takes a vector so that a test can pass a braced list. The vector is gone on return, while the
// characters its views point to belong to the caller.
CommandLine Parse(std::vector<std::string_view> args)
{
    return ParseCommandLine(args);
}

TEST(CommandLine, RunsWithoutArgumentsOrWithAFile)
{
    EXPECT_EQ(Parse({}).action, CommandLine::Action::Run);
    const CommandLine withFile = Parse({"notes.txt"});
    EXPECT_EQ(withFile.action, CommandLine::Action::Run);
    EXPECT_EQ(withFile.document, "notes.txt");
    // The digits after the point are a fraction of a second, not a count of milliseconds: .5 is
    // 500, not 5.
    const CommandLine frozen = Parse({"--time", "13:05:07.5"});
    ASSERT_TRUE(frozen.time.has_value());
    EXPECT_EQ(frozen.time->wMilliseconds, 500);
}

TEST(CommandLine, AfterTwoDashesEveryArgumentIsAFileName)
{
    struct Row {
        std::vector<std::string_view> args;
        CommandLine::Action action;
        std::string document;
    };
    // Options before the two dashes still count, as --time does here. Only the first "--"
    // separates: a second one is itself the file name. Two names are an error after the dashes
    // too, and leave document empty.
    const Row rows[] = {
        {{"--"}, CommandLine::Action::Run, ""},
        {{"--", "-notes.txt"}, CommandLine::Action::Run, "-notes.txt"},
        {{"--time", "10:08:30", "--", "--help"}, CommandLine::Action::Run, "--help"},
        {{"--", "--"}, CommandLine::Action::Run, "--"},
        {{"--", "a.txt", "b.txt"}, CommandLine::Action::Error, ""},
    };
    for (const Row& r : rows) {
        const CommandLine c = Parse(r.args);
        EXPECT_EQ(c.action, r.action) << testing::PrintToString(r.args) << c.error;
        EXPECT_EQ(c.document, r.document) << testing::PrintToString(r.args);
    }
}

TEST(CommandLine, HelpAndVersionEndTheCommandLineWhereTheyStand)
{
    // What comes after them is not looked at; what comes before is.
    struct Row {
        std::vector<std::string_view> args;
        CommandLine::Action action;
    };
    // Arguments are read from left to right and the first decisive one wins. 99:99:99 after --help
    // is never parsed, but 25:00:00 before --help has already failed. Help also overrides a
    // snapshot asked for earlier.
    const Row rows[] = {
        {{"--help"}, CommandLine::Action::Help},
        {{"-h"}, CommandLine::Action::Help},
        {{"--version"}, CommandLine::Action::Version},
        {{"--version", "--bogus"}, CommandLine::Action::Version},
        {{"--help", "--time", "99:99:99"}, CommandLine::Action::Help},
        {{"--snapshot", "a.png", "--help"}, CommandLine::Action::Help},
        {{"--bogus", "--version"}, CommandLine::Action::Error},
        {{"--time", "25:00:00", "--help"}, CommandLine::Action::Error},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Parse(r.args).action, r.action) << testing::PrintToString(r.args);
}

TEST(CommandLine, SnapshotWithAllItsOptions)
{
    // Values may follow as the next argument or after an equals sign. "-30.5" after --yaw is its
    // value, although it starts with a dash like an option.
    const CommandLine c = Parse({"--snapshot", "out.png", "--time=00:00:00", "--size", "800x400", "--yaw", "-30.5",
                                 "--pitch=12", "--shift-x", "3", "--shift-y", "-2.25", "--date"});
    ASSERT_EQ(c.action, CommandLine::Action::Snapshot) << c.error;
    EXPECT_TRUE(c.date);
    EXPECT_EQ(c.snapshotFile, "out.png");
    EXPECT_EQ(c.width, 800);
    EXPECT_EQ(c.height, 400);
    // Exact comparison works here because these numbers, -30.5 and -2.25 included, have exact
    // binary forms.
    EXPECT_EQ(c.camera, (Camera{-30.5f, 12.0f, 3.0f, -2.25f}));
    EXPECT_EQ(c.time->wHour, 0);
    const CommandLine plain = Parse({"--snapshot", "a.png"});
    EXPECT_EQ(plain.width, 600);
    EXPECT_FALSE(plain.date);
    EXPECT_EQ(plain.height, 300);
}

TEST(CommandLine, BadInputIsAnErrorNamingTheProblem)
{
    struct Row {
        std::vector<std::string_view> args;
        // A part of the message that must appear: the offending text itself or the words that
        // explain it.
        const char* mentions;
    };
    // "0x300" as a size is width 0 by height 300, not a hexadecimal number, hence out of range.
    // The view over 12:00\0:00 is given its length, 8, since one made from the bare literal would
    // stop at the NUL; the message then shows 12:00\x00:0. Control characters must come back
    // escaped, as the ESC and BEL of a terminal title sequence do.
    const Row rows[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--snapshot"}, "needs a value"},
        {{"--snapshot", "a.png", "--time", "25:00:00"}, "25:00:00"},
        {{"--snapshot", "a.png", "--size", "600"}, "600"},
        {{"--snapshot", "a.png", "--size", "0x300"}, "out of range"},
        {{"--snapshot", "a.png", "--size", "8193x10"}, "out of range"},
        {{"--snapshot", "a.png", "--size", "-5x10"}, "-5x10"},
        {{"--snapshot", "a.png", "--yaw", "left"}, "left"},
        {{"--snapshot", "a.png", "--yaw", "nan"}, "nan"},
        {{"--snapshot", "a.png", "--pitch", "1e999"}, "1e999"},
        {{"--snapshot", "a.png", "--pitch", "0x"}, "0x"},
        {{"--snapshot", "a.png", "--shift-x", "1,5"}, "1,5"},
        {{"--snapshot", "a.png", "--shift-y", ""}, "''"},
        {{"--time", "\x1b]0;X\a"}, "'\\x1B]0;X\\x07'"},
        {{"--time", std::string_view("12:00\0:00", 8)}, "'12:00\\x00:0'"},
        {{"--ti\nme"}, "'--ti\\nme'"},
        {{"--yaw", "10"}, "only go with --snapshot"},
        {{"--date"}, "only go with --snapshot"},
        {{"a.txt", "b.txt"}, "b.txt"},
        {{"--snapshot", "a.png", "doc.txt"}, "no document"},
        {{"--snapshot="}, "file name"},
        {{"-platform", ""}, "'-platform' needs the name"},
        {{"-platform="}, "'-platform=' needs the name"},
    };
    for (const Row& r : rows) {
        const CommandLine c = Parse(r.args);
        EXPECT_EQ(c.action, CommandLine::Action::Error) << r.mentions;
        EXPECT_NE(c.error.find(r.mentions), std::string::npos) << c.error;
        // One line, and nothing that a terminal would act on.
        for (const char ch : c.error)
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << c.error;
    }
    const std::string huge(100000, 'x');
    const CommandLine c = Parse({"--time", huge});
    EXPECT_LT(c.error.size(), 300u) << "a long value is cut";
}

TEST(CommandLine, NumbersAreEveryFiniteNumberStrtodTakes)
{
    struct Row {
        const char* text;
        float value;
    };
    // The range that counts is that of a double: 1e99 fits one and is cut to FLT_MAX, while 1e999
    // overflows it and is an error in the test above. 0x1.8p3 is 1.5 times 8, so 12.
    const Row rows[] = {
        {"1e-50", 0.0f},      // too small for a float: zero, not an error
        {"-4.9e-324", -0.0f}, // the smallest double
        {"0x1.8p3", 12.0f},   // hexadecimal
        {"+7", 7.0f},         {".5", 0.5f},
        {"1E2", 100.0f},      {"1e99", FLT_MAX}, // larger than a float: the camera limits take it
        {"-1e300", -FLT_MAX},
    };
    for (const Row& r : rows) {
        const CommandLine c = Parse({"--snapshot", "a.png", "--yaw", r.text});
        ASSERT_EQ(c.action, CommandLine::Action::Snapshot) << r.text << ": " << c.error;
        // Zeros of either sign compare equal, so the -0.0f row does not check the sign.
        EXPECT_EQ(c.camera.yaw, r.value) << r.text;
    }
}

TEST(CommandLine, QtsOwnOptionsAreLeftToQt)
{
    // The parser has to know which Qt options take a value. Were -reverse thought to take one, it
    // would swallow --display, and ":3" and "notes.txt" would be two documents, an error; were
    // -qwindowtitle thought to take none, "x" would be the second document.
    const CommandLine c = Parse({"-platform", "wayland", "--time", "10:08:30", "-style=Fusion", "-reverse", "--display",
                                 ":3", "notes.txt", "-qwindowtitle", "x"});
    ASSERT_EQ(c.action, CommandLine::Action::Run) << c.error;
    EXPECT_EQ(c.platform, "wayland");
    EXPECT_EQ(c.display, ":3");
    EXPECT_EQ(c.document, "notes.txt");
    ASSERT_TRUE(c.time.has_value());
    EXPECT_EQ(Parse({"-platform=offscreen"}).platform, "offscreen");
    EXPECT_EQ(Parse({"-display"}).action, CommandLine::Action::Error) << "a value is needed";
    EXPECT_EQ(Parse({"-frobnicate"}).action, CommandLine::Action::Error) << "not one of Qt's";
}

TEST(CommandLine, TheDisplayIsXWhereOneAnswersElseWayland)
{
    struct Row {
        const char* requested;
        const char* platform;
        // x and wayland are inputs, whether such a server answers; found is the expected result,
        // whether the chosen platform has the display it needs.
        bool x, wayland, found;
        bool xPoor = false; // sway: X windows opaque, square, centred
    };
    // An empty request lets the function choose; for a named platform the expected choice is
    // empty, and only found varies. wayland-egl needs a Wayland display as wayland does, and
    // offscreen needs none.
    const Row rows[] = {
        {"", "xcb", true, true, true},       // Xwayland in a Wayland session: X11
        {"", "xcb", true, false, true},      //
        {"", "wayland", false, true, true},  // no X server: native Wayland
        {"", "", false, false, false},       // nothing: say so
        {"wayland", "", true, true, true},   // the user's choice stands
        {"wayland", "", true, false, false}, // ... and needs its display
        {"wayland-egl", "", false, true, true},  {"xcb", "", false, true, false}, {"offscreen", "", false, false, true},
        {"", "wayland", true, true, true, true}, // sway: natively, where it answers
        {"", "xcb", true, false, true, true},    // ... else X11 all the same
        {"xcb", "", true, true, true, true},     // the user's choice stands
    };
    for (const Row& r : rows) {
        const DisplayChoice choice = ChooseDisplay(r.requested, r.x, r.wayland, r.xPoor);
        EXPECT_EQ(choice.platform, r.platform) << r.requested << " " << r.x << r.wayland << r.xPoor;
        EXPECT_EQ(choice.found, r.found) << r.requested << " " << r.x << r.wayland << r.xPoor;
    }
}

TEST(CommandLine, AMessageBoxIsShownOnlyWhereSomeoneSeesTheScreen)
{
    // What follows a colon is the platform's parameters and does not change the answer: linuxfb
    // with a device is seen, vnc with a size is not. An empty name counts as unseen.
    for (const char* seen : {"xcb", "wayland", "wayland-egl", "eglfs", "linuxfb:fb=/dev/fb1", "directfb"})
        EXPECT_TRUE(PlatformShowsWindowsToAUser(seen)) << seen;
    for (const char* unseen : {"minimal", "minimalegl", "offscreen", "vnc", "vnc:size=800x600", "vkkhrdisplay", ""})
        EXPECT_FALSE(PlatformShowsWindowsToAUser(unseen)) << unseen;
}

// A user who reads nothing but --help finds the menu and the options.
TEST(CommandLine, TheHelpSaysHowToReachTheOptions)
{
    const std::string usage = kUsage;
    // Each phrase is searched for letter by letter, so a line break inside one in the usage text,
    // or a change of case, fails the test.
    for (const char* told : {"Right-click", "the Menu key", "with Shift held, for the options", "24-hour time",
                             "the opacity", "start at login", "Japanese"})
        EXPECT_NE(usage.find(told), std::string::npos) << told;
}

} // namespace
