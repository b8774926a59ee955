/*
 * Checks three helpers that share no state: splitting a packed colour into floats, turning dialog
 * units into pixels, and quoting text so that it stays on one line.
 */
#include "platform/ColorRef.h"
#include "platform/DialogUnits.h"
#include "platform/MessageText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ColorRef, LowByteIsRedAndTheTopByteIsIgnored)
{
    // The two values differ in the top byte alone and must give the same result. Byte 00 is red,
    // 80 is green (128 / 255 = 0.50196) and FF is blue; alpha comes from the second argument.
    for (COLORREF c : {0x00FF8000u, 0xABFF8000u}) {
        const auto rgba = ColorToRgba(c, 1.0f);
        EXPECT_FLOAT_EQ(rgba[0], 0.0f);
        EXPECT_NEAR(rgba[1], 0.50196f, 1e-5);
        EXPECT_FLOAT_EQ(rgba[2], 1.0f);
        EXPECT_FLOAT_EQ(rgba[3], 1.0f);
    }
    const auto shadow = ColorToRgba(RGB(50, 64, 50), 0.75f);
    EXPECT_FLOAT_EQ(shadow[0], 50.0f / 255.0f);
    EXPECT_FLOAT_EQ(shadow[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(shadow[3], 0.75f);
    EXPECT_EQ(RGB(50, 64, 50), 3293234u);
    EXPECT_EQ(RGB(160, 200, 140), 9226400u);
}

TEST(DialogUnits, QuarterCharacterAcrossEighthHeightDown)
{
    // Across, 128 * 6 / 4 = 192; down, 7 * 16 / 8 = 14. The next case pins rounding to the nearest
    // pixel: 325.5 becomes 326 and 167.375 becomes 167.
    EXPECT_EQ(DialogUnitsToPixels(128, 7, 50, 14, 6.0, 16.0), (PixelRect{192, 14, 75, 28}));
    EXPECT_EQ(DialogUnitsToPixels(0, 0, 186, 103, 7.0, 13.0), (PixelRect{0, 0, 326, 167}));
}

TEST(MessageText, QuotesSafelyForOneLine)
{
    struct Row {
        std::string_view text;
        const char* quoted;
    };
    const Row rows[] = {
        {"plain.png", "'plain.png'"},
        {"", "''"},
        {"時計.conf", "'時計.conf'"}, // UTF-8 stays readable
        {"a\nb\tc\rd", "'a\\nb\\tc\\rd'"},
        {"\x1b]0;X\a", "'\\x1B]0;X\\x07'"}, // a terminal title sequence
        {std::string_view("a\0b", 3), "'a\\x00b'"},
        {"\x7f", "'\\x7F'"},
        {"\xc2\x9b"
         "2J",
         "'\\u009B2J'"}, // C1 CSI, UTF-8 encoded
        {"\xe2\x80\xae"
         "gnp.exe",
         "'\\u202Egnp.exe'"},          // right-to-left override
        {"\xe2\x80\xa8", "'\\u2028'"}, // line separator
        {"\xff\xfe", "'\\xFF\\xFE'"},  // not UTF-8
        {"\xe6\x99", "'\\xE6\\x99'"},  // a cut sequence
        {"\xc0\xaf", "'\\xC0\\xAF'"},  // overlong
        {"it's \\", "'it\\'s \\\\'"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Quoted(r.text), r.quoted) << r.quoted;
    EXPECT_EQ(Quoted("abcdef", 4), "'abcd...'");
    // The limit counts characters, not bytes: these two take six bytes in UTF-8.
    EXPECT_EQ(Quoted("時計時計", 2), "'時計...'");
    EXPECT_EQ(Quoted("abcd", 4), "'abcd'");
    EXPECT_EQ(Quoted("C:\\Users\\時計\n", 160, Backslash::Keep), "'C:\\Users\\時計\\n'");
}

} // namespace
