#include "engine/app/WallClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cstdlib>
#include <ctime>

namespace engine {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// The device clock in Central European time (a POSIX rule, so no time zone files are needed).
class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            mOldZone = tz;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override
    {
        if (mOldZone)
            setenv("TZ", mOldZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    static system_clock::time_point Utc(year_month_day date, hours h, minutes m = 0min, seconds s = 0s)
    {
        return sys_days(date) + h + m + s;
    }

private:
    std::optional<std::string> mOldZone;
};

TEST_F(WallClockTest, FakeClockStandsStillUntilMoved)
{
    const auto start = Utc(2026y / 12 / 24, 9h);
    FakeWallClock clock(start);
    EXPECT_EQ(clock.Now(), start);
    clock.Advance(90.25);
    EXPECT_EQ(clock.Now(), start + 90s + 250ms);
    clock.Advance(-0.25);
    EXPECT_EQ(clock.Now(), start + 90s);
    clock.Set(start + 24h);
    EXPECT_EQ(clock.Now(), start + 24h);

    const auto before = system_clock::now();
    const auto now = SystemWallClock().Now();
    EXPECT_GE(now, before);
}

TEST_F(WallClockTest, ParsesLocalDateTimes)
{
    struct Case {
        const char* text;
        system_clock::time_point expected;
    };
    const Case cases[] = {
        {"2026-12-24T10:00:00", Utc(2026y / 12 / 24, 9h)},        // winter: UTC+1
        {"2026-07-01T12:30:15", Utc(2026y / 7 / 1, 10h, 30min, 15s)}, // summer: UTC+2
        {"2026-12-24 10:00", Utc(2026y / 12 / 24, 9h)},
        {"2026-12-24", Utc(2026y / 12 / 23, 23h)},                  // midnight
        {"2024-02-29T00:00:00", Utc(2024y / 2 / 28, 23h)},          // a leap day
        {"2026-12-24T10:00:00.250", Utc(2026y / 12 / 24, 9h) + 250ms},
        {"2026-12-24T10:00:00Z", Utc(2026y / 12 / 24, 10h)},        // an explicit zone wins
        {"2026-12-24T10:00:00+05:30", Utc(2026y / 12 / 24, 4h, 30min)},
        {"2026-12-24T10:00:00-0200", Utc(2026y / 12 / 24, 12h)},
        {"1970-01-01T01:00:00", Utc(1970y / 1 / 1, 0h)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseLocalDateTime(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
    }
}

TEST_F(WallClockTest, RejectsWhatIsNoDateTime)
{
    for (const char* text : {"", "2026", "26-12-24", "2026-13-01", "2026-00-10", "2026-02-29", "2026-04-31",
                             "2026-12-24T24:00:00", "2026-12-24T10:60", "2026-12-24T10:00:61", "2026-12-24X10:00",
                             "2026-12-24T10:00:00junk", "2026-12-24T10", "2026-12-24T10:00:00.", "2026-1-24",
                             "2026-12-24T10:00:00+25:00", " 2026-12-24"})
        EXPECT_EQ(ParseLocalDateTime(text), std::nullopt) << text;
}

// A time point holds about 292 years either side of 1970; a date beyond would wrap round.
TEST_F(WallClockTest, RefusesDatesTheClockCannotHoldAndStopsAtItsEnds)
{
    for (const char* text : {"2262-04-12T03:00:00", "2300-01-01T00:00:00", "9999-12-31T23:59:59", "1677-09-20T00:00:00",
                             "0001-01-01T00:00:00", "2262-04-11T23:47:16Z"})
        EXPECT_EQ(ParseLocalDateTime(text), std::nullopt) << text;
    for (const char* text : {"2261-12-31T23:59:59", "1678-01-01T00:00:00", "2262-04-11T23:47:15Z"})
        EXPECT_NE(ParseLocalDateTime(text), std::nullopt) << text;

    const auto start = *ParseLocalDateTime("2261-12-31T00:00:00");
    FakeWallClock clock(start);
    clock.Advance(1e12);
    EXPECT_EQ(clock.Now(), system_clock::time_point::max()) << "stops at the latest instant";
    EXPECT_EQ(FormatLocalDateTime(clock.Now()).substr(0, 4), "2262");
    clock.Advance(1.0);
    EXPECT_EQ(clock.Now(), system_clock::time_point::max());
    clock.Advance(-1e300);
    EXPECT_EQ(clock.Now(), system_clock::time_point::min()) << "and at the earliest";
    clock.Advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.Now(), system_clock::time_point::max());
    clock.Set(start);
    clock.Advance(std::nan(""));
    EXPECT_EQ(clock.Now(), start) << "no number, no move";
    clock.Advance(3600);
    EXPECT_EQ(clock.Now(), start + 1h);
}

TEST_F(WallClockTest, FormatsLocalTimeInWholeSecondsAndReadsItBack)
{
    EXPECT_EQ(FormatLocalDateTime(Utc(2026y / 12 / 24, 9h) + 999ms), "2026-12-24T10:00:00");
    EXPECT_EQ(FormatLocalDateTime(Utc(2026y / 7 / 1, 22h, 5min, 7s)), "2026-07-02T00:05:07");
    for (const auto t : {Utc(2026y / 3 / 29, 0h, 59min, 59s), Utc(2026y / 3 / 29, 1h), Utc(2026y / 10 / 25, 0h, 30min),
                         Utc(2026y / 10 / 25, 1h, 30min)}) {
        const std::string text = FormatLocalDateTime(t);
        SCOPED_TRACE(text);
        // Round trips hold outside the repeated hour of the autumn change (02:00-03:00 local twice).
        if (text.substr(11, 2) != "02") {
            EXPECT_EQ(ParseLocalDateTime(text), t);
        }
    }
}

} // namespace
} // namespace engine
