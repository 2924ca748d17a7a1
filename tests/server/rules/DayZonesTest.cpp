#include "server/rules/DayZones.h"

#include <gtest/gtest.h>

namespace parkfuse::server::test {
namespace {

// 2026-12-24 00:00:00 UTC.
constexpr int64_t kMidnight = 1'798'070'400;

TEST(DayZonesTest, TwoTimesAreOnTwoDaysOnlyWhereAMidnightFallsBetween)
{
    EXPECT_EQ(DayZones::Between(kMidnight + 60, kMidnight + 65).Count(), 0) << "no quarter hour between";
    EXPECT_EQ(DayZones::Between(kMidnight - 1, kMidnight).Count(), 1) << "UTC's midnight only";
    EXPECT_EQ(DayZones::Between(kMidnight - 900, kMidnight + 900).Count(), 2);
    EXPECT_EQ(DayZones::Between(kMidnight, kMidnight + DayZones::kDay).Count(), DayZones::kSlots) << "a whole day";
    EXPECT_EQ(DayZones::Between(kMidnight + 10, kMidnight).Count(), 0) << "backwards";
    const auto round = DayZones::FromParts(DayZones::All().Low(), DayZones::All().High());
    EXPECT_EQ(round.Count(), DayZones::kSlots);
}

// A player whose sign-ins straddle midnight: two in two minutes fit the zone whose midnight lies
// between; a third two minutes later fits no zone that fits the first two.
TEST(DayZonesTest, ThreeRewardsInFourMinutesFitNoZone)
{
    const DayZones first = DayZones::All() & DayZones::Between(kMidnight - 60, kMidnight + 60);
    ASSERT_FALSE(first.Empty());
    EXPECT_TRUE((first & DayZones::Between(kMidnight + 60, kMidnight + 180)).Empty());
    EXPECT_TRUE((first & DayZones::Between(kMidnight + 60, kMidnight + DayZones::kDay - 30)).Empty())
        << "the evening after is still the second reward's day";
    EXPECT_FALSE((first & DayZones::Between(kMidnight + 60, kMidnight + DayZones::kDay + 30)).Empty())
        << "past the next midnight";
    // Day after day at the same hour fits every zone but those whose midnight is that hour.
    const DayZones daily = DayZones::Between(kMidnight + 3600, kMidnight + 3600 + DayZones::kDay);
    EXPECT_EQ(daily.Count(), DayZones::kSlots);
}

} // namespace
} // namespace parkfuse::server::test
