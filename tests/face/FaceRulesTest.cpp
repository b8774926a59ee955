/*
 * Checks the rules that turn a time into what the face shows, without drawing anything.
 * DigitForType takes a position, from 1 for the ones of the minutes leftwards to 4 for the tens of
 * the hours, and gives an empty value for a blank one. The hour cycle and what the face reads are
 * optional arguments; left out, they mean twelve hours and the time. The colon and the gauge also
 * depend on the half of the second.
 */
#include "face/FaceRules.h"
#include "tests/support/TimeOfDay.h"

#include <gtest/gtest.h>

namespace {

TEST(FaceRules, HoursOnATwelveHourFaceWithBlankLeadingPosition)
{
    // hour -> tens (-1 blank), ones, PM marker
    struct Row {
        int hour, tens, ones;
        bool pm;
    };
    // Both ends of the 12-hour count: hours 0 and 12 both read 12 and differ in the PM mark alone,
    // while 13 starts again at 1 with a blank before it.
    const Row rows[] = {{0, 1, 2, false}, {1, -1, 1, false}, {9, -1, 9, false}, {10, 1, 0, false}, {11, 1, 1, false},
                        {12, 1, 2, true}, {13, -1, 1, true}, {21, -1, 9, true}, {22, 1, 0, true},  {23, 1, 1, true}};
    for (const Row& r : rows) {
        const SYSTEMTIME t = TimeOfDay(r.hour, 0, 0, 0);
        // Turns a blank into -1, a value no digit has, so the table can hold both.
        EXPECT_EQ(DigitForType(4, t).value_or(-1), r.tens) << "hour " << r.hour;
        // Compared without value_or: the ones must hold a digit, and a blank would fail here.
        EXPECT_EQ(DigitForType(3, t), r.ones) << "hour " << r.hour;
        EXPECT_EQ(PmMarkLit(t), r.pm) << "hour " << r.hour;
    }
    // The hours between the table's rows, in both halves of the day: 5 and 17 both read 5 with a
    // blank before it.
    for (int hour = 2; hour <= 8; ++hour) {
        EXPECT_FALSE(DigitForType(4, TimeOfDay(hour, 0, 0, 0)).has_value());
        EXPECT_FALSE(DigitForType(4, TimeOfDay(hour + 12, 0, 0, 0)).has_value());
        EXPECT_EQ(DigitForType(3, TimeOfDay(hour + 12, 0, 0, 0)), hour);
    }
}

// 0-23 on the two hour positions, the leading one blank below 10 as on the
// 12-hour face, and never the PM mark.
TEST(FaceRules, HoursOnATwentyFourHourFace)
{
    struct Row {
        int hour, tens, ones;
    };
    const Row rows[] = {{0, -1, 0}, {1, -1, 1}, {9, -1, 9}, {10, 1, 0}, {11, 1, 1},
                        {12, 1, 2}, {13, 1, 3}, {19, 1, 9}, {20, 2, 0}, {23, 2, 3}};
    for (const Row& r : rows) {
        // Minute 59 gives two known digits, which show that the hour cycle leaves the minutes
        // alone.
        const SYSTEMTIME t = TimeOfDay(r.hour, 59, 0, 0);
        EXPECT_EQ(DigitForType(4, t, HourCycle::TwentyFour).value_or(-1), r.tens) << "hour " << r.hour;
        EXPECT_EQ(DigitForType(3, t, HourCycle::TwentyFour), r.ones) << "hour " << r.hour;
        EXPECT_EQ(DigitForType(2, t, HourCycle::TwentyFour), 5) << "hour " << r.hour;
        EXPECT_EQ(DigitForType(1, t, HourCycle::TwentyFour), 9) << "hour " << r.hour;
        EXPECT_FALSE(PmMarkLit(t, HourCycle::TwentyFour)) << "hour " << r.hour;
    }
}

TEST(FaceRules, MinutesAlwaysShowTwoDigits)
{
    for (int minute = 0; minute < 60; ++minute) {
        const SYSTEMTIME t = TimeOfDay(7, minute, 0, 0);
        EXPECT_EQ(DigitForType(2, t), minute / 10);
        EXPECT_EQ(DigitForType(1, t), minute % 10);
    }
}

// A position outside 1 to 4 gives the digit 0, not a blank. No position of 13:47 reads 0, so the
// result cannot come from a real one.
TEST(FaceRules, UnknownDigitTypeShowsZero)
{
    EXPECT_EQ(DigitForType(0, TimeOfDay(13, 47, 0, 0)), 0);
    EXPECT_EQ(DigitForType(5, TimeOfDay(13, 47, 0, 0)), 0);
}

TEST(FaceRules, BarGaugeForEverySecondInBothHalves)
{
    for (int second = 0; second < 60; ++second) {
        const int tens = second / 10;
        // A bar is added every ten seconds, and from the fifth second of each ten the newest one
        // goes out in the second half of the second. At second 26 there are three bars up to 499
        // ms and two from 500 ms on; at 23 there are three throughout.
        const bool blinking = second % 10 >= 5;
        EXPECT_EQ(BarCount(TimeOfDay(0, 0, second, 0)), tens + 1) << second;
        EXPECT_EQ(BarCount(TimeOfDay(0, 0, second, 499)), tens + 1) << second;
        EXPECT_EQ(BarCount(TimeOfDay(0, 0, second, 500)), blinking ? tens : tens + 1) << second;
        EXPECT_EQ(BarCount(TimeOfDay(0, 0, second, 999)), blinking ? tens : tens + 1) << second;
    }
    // Plain numbers beside the formula above, among them the empty gauge at 7.500 and the full one
    // of six at 56.100.
    EXPECT_EQ(BarCount(TimeOfDay(0, 0, 55, 600)), 5);
    EXPECT_EQ(BarCount(TimeOfDay(0, 0, 56, 100)), 6);
    EXPECT_EQ(BarCount(TimeOfDay(0, 0, 59, 999)), 5);
    EXPECT_EQ(BarCount(TimeOfDay(0, 0, 7, 500)), 0);
    EXPECT_EQ(BarCount(TimeOfDay(0, 0, 10, 999)), 2);
}

TEST(FaceRules, ColonLitInFirstHalfOfEachSecond)
{
    // The halves meet at 500 ms, which already belongs to the dark one.
    EXPECT_TRUE(ColonLit(TimeOfDay(0, 0, 7, 0)));
    EXPECT_TRUE(ColonLit(TimeOfDay(0, 0, 7, 499)));
    EXPECT_FALSE(ColonLit(TimeOfDay(0, 0, 7, 500)));
    EXPECT_FALSE(ColonLit(TimeOfDay(0, 0, 7, 999)));
}

// The date on the same digits: the month where the hours stand (its tens
// blank below 10), the day where the minutes stand (always two digits);
// the colon off and no PM mark whatever the time; the gauge as always.
TEST(FaceRules, TheDateShowsTheMonthAndTheDayWhereTheHoursAndMinutesStand)
{
    struct Row {
        int month, day;
        int monthTens, monthOnes, dayTens, dayOnes; // -1 blank
    };
    const Row rows[] = {{1, 1, -1, 1, 0, 1},  {9, 9, -1, 9, 0, 9},  {10, 10, 1, 0, 1, 0},
                        {12, 31, 1, 2, 3, 1}, {1, 31, -1, 1, 3, 1}, {12, 1, 1, 2, 0, 1}};
    for (const Row& r : rows) {
        for (const HourCycle cycle : {HourCycle::Twelve, HourCycle::TwentyFour}) {
            SYSTEMTIME t = TimeOfDay(15, 47, 26, 200); // lit colon, PM, three bars
            // Puts the row's date on the time, leaving the hour at 15, so a digit taken from the
            // wrong fields would show.
            t.wMonth = static_cast<std::uint16_t>(r.month);
            t.wDay = static_cast<std::uint16_t>(r.day);
            const auto digit = [&](int type) { return DigitForType(type, t, cycle, FaceReads::Date).value_or(-1); };
            EXPECT_EQ(digit(4), r.monthTens) << r.month << "/" << r.day;
            EXPECT_EQ(digit(3), r.monthOnes) << r.month << "/" << r.day;
            EXPECT_EQ(digit(2), r.dayTens) << r.month << "/" << r.day;
            EXPECT_EQ(digit(1), r.dayOnes) << r.month << "/" << r.day;
            EXPECT_FALSE(ColonLit(t, FaceReads::Date));
            EXPECT_FALSE(PmMarkLit(t, cycle, FaceReads::Date));
            // The same moment read as a time still gives the hour's ones, 3 for 3 PM or 5 for 15,
            // so the date digits come from the last argument and not from the fields being set.
            EXPECT_EQ(DigitForType(3, t, cycle), cycle == HourCycle::Twelve ? 3 : 5) << "the time's hours";
        }
    }
}

} // namespace
