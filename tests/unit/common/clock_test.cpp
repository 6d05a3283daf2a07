// Date, time and elapsed-time texts with the clock pinned.
#include "common/clock.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

// Pin replaces the clock with a lambda that holds its own copy of the reading; TearDown gives
// SetClockSource an empty function after every test.
class PinnedClock : public ::testing::Test {
  protected:
    void Pin(ClockReading reading) {
        SetClockSource([reading] { return reading; });
    }
    void TearDown() override { SetClockSource({}); }
};

// At sets only the time fields and On only the date fields; the rest keep ClockReading's defaults.
ClockReading At(int hour, int minute, int second, int hundredth) {
    ClockReading r;
    r.hour = hour, r.minute = minute, r.second = second, r.hundredth = hundredth;
    return r;
}

ClockReading On(int weekday, int day, int month, int year) {
    ClockReading r;
    r.weekday = weekday, r.day = day, r.month = month, r.year = year;
    return r;
}

// The cases show weekday 0 as Sun and 6 as Sat, the month written out in full, and the day without
// a leading zero.
TEST_F(PinnedClock, DateTexts) {
    const std::pair<ClockReading, const char*> cases[] = {
        {On(6, 20, 11, 1993), "Sat-20-November-1993"},
        {On(1, 5, 3, 2001), "Mon-5-March-2001"},
        {On(0, 1, 1, 1995), "Sun-1-January-1995"},
        {On(3, 31, 12, 2025), "Wed-31-December-2025"},
        {On(5, 9, 9, 2026), "Fri-9-September-2026"},
    };
    for (const auto& [reading, text] : cases) {
        Pin(reading);
        EXPECT_EQ(DateText(), text);
    }
}

TEST_F(PinnedClock, TimeTextAndSeconds) {
    Pin(At(9, 0, 7, 55));
    EXPECT_EQ(TimeText(), "09:00:07");  // the hundredths are not shown
    // ClockSeconds counts the hundredths: 9 hours and 7.55 seconds give 32407.55.
    EXPECT_DOUBLE_EQ(ClockSeconds(), 9 * 3600 + 7.55);
    Pin(At(23, 59, 59, 99));
    EXPECT_EQ(TimeText(), "23:59:59");
    EXPECT_DOUBLE_EQ(ClockSeconds(), 86399.99);
    Pin(At(0, 0, 0, 0));
    EXPECT_EQ(TimeText(), "00:00:00");
    EXPECT_EQ(ClockSeconds(), 0);
}

TEST_F(PinnedClock, DateAndTimeOfOneReading) {
    ClockReading r = On(6, 20, 11, 1993);
    r.hour = 9, r.minute = 5, r.second = 7;
    Pin(r);
    EXPECT_EQ(DateTimeText(), "Sat-20-November-1993 09:05:07");
}

// When now is below start, a day is added first: 10 + 86400 − 86390 gives 20 seconds. The
// hundredths are rounded, so 1.996 becomes 2.00.
TEST(ElapsedText, FromStartToNow) {
    struct Case {
        Real start, now;
        const char* text;
    };
    const Case cases[] = {
        {0, 83.45, "00:01:23.45"},
        {100, 3700, "01:00:00.00"},        // one hour
        {86390.00, 10.00, "00:00:20.00"},  // across midnight
        {86399.99, 0.00, "00:00:00.01"},
        {10, 10, "00:00:00.00"},
        {0, 1.994, "00:00:01.99"},
        {0, 1.996, "00:00:02.00"},   // 0.995 s or more carries into the seconds
        {0, 59.999, "00:01:00.00"},  // and on into the minutes
        {0, 3599.996, "01:00:00.00"},
        {0, 86399.99, "23:59:59.99"},
        {36000.5, 36000.5 + 12 * 3600 + 34 * 60 + 56.78, "12:34:56.78"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElapsedText(c.start, c.now), c.text) << c.start << " -> " << c.now;
    }
}

// The real system clock is only checked for plausible ranges; the minute and second are not
// checked.
TEST(SystemClock, ReadsAPlausibleLocalTime) {
    const ClockReading r = SystemClock();
    EXPECT_GE(r.year, 2000);
    EXPECT_TRUE(r.month >= 1 && r.month <= 12);
    EXPECT_TRUE(r.day >= 1 && r.day <= 31);
    EXPECT_TRUE(r.weekday >= 0 && r.weekday <= 6);
    EXPECT_TRUE(r.hour >= 0 && r.hour <= 23);
    EXPECT_TRUE(r.hundredth >= 0 && r.hundredth <= 99);
}

}  // namespace
}  // namespace pv
