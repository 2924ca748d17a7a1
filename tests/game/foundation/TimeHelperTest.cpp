/*
 * Pins down the clock, stamp and text functions of TimeHelper and the parsing and calendar
 * arithmetic of DateTime. Tests that depend on the present time run in a fixture with a fake
 * clock, which stands still until a test advances it, so two reads in a row give the same instant.
 * NowDate and the stamps add a process-wide server difference to that clock. The remaining tests
 * pass in their own dates or seconds and need no clock.
 */
#include "game/foundation/TimeHelper.h"

#include "engine/app/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>

using Vornhal::DateTime;
using Vornhal::TimeHelper;

namespace {

// Hands TimeHelper a fake clock for one test and takes it back afterwards. The server
// difference is process-wide, and backend tests before this one may have synced it.
class TimeHelperTest : public ::testing::Test {
protected:
    // mClock is a member with an initializer, so it is already built when its address is handed
    // over here.
    TimeHelperTest()
    {
        TimeHelper::SetWallClock(&mClock);
        TimeHelper::SetServerTimeDiff(0);
    }
    // This body runs before mClock is destroyed, so TimeHelper lets go of the pointer while it is
    // still valid. Resetting the difference keeps it from shifting the times in later tests.
    ~TimeHelperTest() override
    {
        TimeHelper::SetWallClock(nullptr);
        TimeHelper::SetServerTimeDiff(0);
    }

    // 2026-03-14 09:26:53.589 local time.
    static std::chrono::system_clock::time_point Start()
    {
        // std::tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026. A
        // tm_isdst of -1 lets mktime work out whether daylight saving applies.
        std::tm local{};
        local.tm_year = 126;
        local.tm_mon = 2;
        local.tm_mday = 14;
        local.tm_hour = 9;
        local.tm_min = 26;
        local.tm_sec = 53;
        local.tm_isdst = -1;
        // mktime gives whole seconds, so the 589 milliseconds are added afterwards.
        return std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(589);
    }

    engine::FakeWallClock mClock{Start()};
};

TEST_F(TimeHelperTest, NowDateIsTheWallClockInLocalTimePlusTheServerDifference)
{
    EXPECT_EQ(TimeHelper::NowDate(), DateTime::FromCivil(2026, 3, 14, 9, 26, 53, 589));
    const int64_t before = TimeHelper::GetTimeStamp();
    // The difference is in milliseconds: 09:26:53.589 less 90.5 seconds is 09:25:23.089. The stamp
    // drops by exactly 90, from second 53 to second 23 a minute earlier, because the fraction .589
    // is large enough to absorb the half second.
    TimeHelper::SetServerTimeDiff(-90'500);
    EXPECT_EQ(TimeHelper::NowDate(), DateTime::FromCivil(2026, 3, 14, 9, 25, 23, 89));
    EXPECT_EQ(TimeHelper::GetTimeStamp(), before - 90);
    // Advance takes seconds. The server difference still applies, so the time is now 10:25:23.
    mClock.Advance(3600);
    EXPECT_EQ(TimeHelper::NowDate().Hour(), 10);
}

TEST_F(TimeHelperTest, StampsCountFromTheEpochInLocalTime)
{
    const DateTime start = TimeHelper::StartTime();
    EXPECT_EQ(TimeHelper::GetTimeStamp(start), 0);
    EXPECT_EQ(TimeHelper::GetTimeStamp(start.AddMilliseconds(-1500)), -1); // cut toward zero
    const DateTime now = TimeHelper::NowDate();
    EXPECT_EQ(TimeHelper::GetTimeStampMilliSecond(now) / 1000, TimeHelper::GetTimeStamp(now));
    EXPECT_EQ(TimeHelper::GetMilliDateTime(TimeHelper::GetTimeStampMilliSecond(now)), now);
    // A stamp in seconds cannot carry the 589 milliseconds, so the way back lands that much
    // earlier; the millisecond stamp above loses nothing.
    EXPECT_EQ(TimeHelper::GetUnixDateTime(TimeHelper::GetTimeStamp(now)), now.AddMilliseconds(-589));
    const int64_t uuid = TimeHelper::GetTimeStampUUID();
    // The id is the millisecond stamp with three more decimal digits after it, so dividing by 1000
    // gives the stamp back.
    EXPECT_EQ(uuid / 1000, TimeHelper::GetTimeStampMilliSecond(now));
}

TEST_F(TimeHelperTest, RandomIdReadsTheLastDigitsBackwards)
{
    const std::string digits = std::to_string(TimeHelper::GetTimeStampMilliSecond());
    ASSERT_EQ(digits.substr(digits.size() - 3), "589");
    EXPECT_EQ(TimeHelper::GetRandomId(3), 985);
    EXPECT_EQ(TimeHelper::GetRandomId(0), 0);
    const std::string all(digits.rbegin(), digits.rend());
    // A negative count, or one larger than the number of digits, takes the whole stamp reversed.
    EXPECT_EQ(TimeHelper::GetRandomId(-1), std::stoll(all));
    EXPECT_EQ(TimeHelper::GetRandomId(99), std::stoll(all));
    // Eleven milliseconds turn the ending 589 into 600. Its last two digits read backwards are 00,
    // or 0, and its last three are 006, or 6.
    mClock.Advance(0.011); // ...600: the leading zeros vanish
    EXPECT_EQ(TimeHelper::GetRandomId(2), 0);
    EXPECT_EQ(TimeHelper::GetRandomId(3), 6);
}

TEST(TimeHelperDays, NotSameDay)
{
    struct Case {
        DateTime a, b;
        bool expected;
    };
    // The calendar date decides, not the time that passed: two minutes across midnight are
    // different days, while almost 24 hours within May 2 are the same day.
    const Case cases[] = {
        {DateTime::FromCivil(2026, 5, 1, 23, 59), DateTime::FromCivil(2026, 5, 2, 0, 1), true},
        {DateTime::FromCivil(2026, 5, 2, 0, 1), DateTime::FromCivil(2026, 5, 2, 23, 59), false},
        {DateTime::FromCivil(2026, 1, 31, 23, 0), DateTime::FromCivil(2026, 2, 1, 1, 0), true},      // month end
        {DateTime::FromCivil(2026, 12, 31, 22, 0), DateTime::FromCivil(2027, 1, 1, 2, 0), true},     // year end
        {DateTime::FromCivil(2026, 3, 14, 8, 0), DateTime::FromCivil(2026, 4, 14, 8, 0), true},      // same day number
        {DateTime::FromCivil(2026, 3, 14, 8, 0), DateTime::FromCivil(2026, 3, 15, 8, 0), true},      // exactly one day
        {DateTime::FromCivil(2026, 3, 15, 8, 0), DateTime::FromCivil(2026, 3, 14, 8, 0), true},      // order free
        {DateTime::FromCivil(2026, 3, 14, 0, 0), DateTime::FromCivil(2026, 3, 14, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeHelper::NotSameDay(c.a, c.b), c.expected) << c.a.ToText() << " / " << c.b.ToText();
}

TEST(TimeHelperText, SecondToTime)
{
    struct Case {
        int32_t sec;
        bool hideHour;
        const char* expected;
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hiding the hour drops it instead of adding
    // it to the minutes, so 3725 reads 02:05 and 7199 reads 59:59. Hours are padded to two digits
    // but may grow to three, as in 100:00:00.
    const Case cases[] = {
        {3725, false, "01:02:05"}, {36000, false, "10:00:00"}, {0, false, "00:00:00"},
        {35999, false, "09:59:59"}, {360000, false, "100:00:00"}, {3725, true, "02:05"},
        {59, true, "00:59"},       {7199, true, "59:59"},       {600, true, "10:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeHelper::SecondToTime(c.sec, c.hideHour), c.expected) << c.sec;
}

TEST(DateTimeTest, TextRoundTripsToTheSecond)
{
    const DateTime date = DateTime::FromCivil(2024, 2, 29, 23, 5, 7, 999);
    EXPECT_EQ(date.ToText(), "2024-02-29 23:05:07");
    // The text has no milliseconds, so the 999 are lost on the way through.
    EXPECT_EQ(DateTime::Parse(date.ToText()), date.AddMilliseconds(-999));
    // Parse also takes a T as separator and a fraction; .5 is 500 milliseconds, which is 499 less
    // than 999.
    EXPECT_EQ(DateTime::Parse("2024-02-29T23:05:07.5"), date.AddMilliseconds(-499));
    EXPECT_EQ(DateTime::Parse("2024-02-29 23:05"), DateTime::FromCivil(2024, 2, 29, 23, 5));
    EXPECT_EQ(DateTime::Parse("1969-12-31 23:59:59"), DateTime::FromCivil(1970, 1, 1).AddMilliseconds(-1000));
    // In order: empty, February 29 outside a leap year, month 13, no time of day, trailing text, a
    // two-digit year and hour 25.
    for (const char* bad : {"", "2023-02-29 00:00:00", "2024-13-01 00:00", "2024-01-01", "2024-01-01 10:00:00x",
                            "24-01-01 10:00", "2024-01-01 25:00"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

TEST(DateTimeTest, FieldsAndNormalisation)
{
    // Unlike Parse, FromCivil carries fields that are too large: month 13 of 2025 becomes January
    // 2026, and hour 25 becomes 01:00 on the next day.
    const DateTime d = DateTime::FromCivil(2025, 13, 1, 25, 0, 0);
    EXPECT_EQ(d.ToText(), "2026-01-02 01:00:00");
    // Dates before 1970 have negative offsets, and the day must still come out as 31 there.
    EXPECT_EQ(DateTime::FromCivil(1969, 12, 31, 12).Day(), 31);
    EXPECT_DOUBLE_EQ(DateTime::FromCivil(2026, 3, 2).DaysSince(DateTime::FromCivil(2026, 2, 28)), 2.0);
}

} // namespace
