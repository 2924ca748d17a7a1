/*
 * Checks the shared random source by drawing from it many times. Each test seeds first, because
 * the generator keeps its state between static calls and earlier draws would otherwise decide the
 * outcome. The tests cover repeatable sequences, integer ranges that leave out the upper bound,
 * float ranges that include both ends, and bounds that are equal or reversed.
 */
#include "game/foundation/GameRandom.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

using Vornhal::GameRandom;

namespace {

TEST(GameRandomTest, SameSeedSameSequence)
{
    GameRandom::Seed(2024);
    std::vector<int32_t> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(GameRandom::RangeInt(0, 1000));
    }
    GameRandom::Seed(2024);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(GameRandom::RangeInt(0, 1000), first[static_cast<size_t>(i)]);
    }
}

TEST(GameRandomTest, IntegerRangeExcludesItsUpperBound)
{
    GameRandom::Seed(1);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t n = GameRandom::RangeInt(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        seen.insert(n);
    }
    // The range holds -2, -1, 0, 1 and 2, and 2000 draws must have hit them all.
    EXPECT_EQ(seen.size(), 5u);
    // With nothing between the bounds, the first argument comes back, even when it is the larger
    // one.
    EXPECT_EQ(GameRandom::RangeInt(4, 4), 4);
    EXPECT_EQ(GameRandom::RangeInt(9, 4), 9);
}

TEST(GameRandomTest, FullWidthRangesStayInBounds)
{
    GameRandom::Seed(3);
    constexpr auto lo = std::numeric_limits<int64_t>::min();
    constexpr auto hi = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < 100; ++i) {
        // hi - lo does not fit in an int64_t, so a width taken in signed arithmetic would
        // overflow.
        EXPECT_LT(GameRandom::RangeLong(lo, hi), hi);
        constexpr auto top = std::numeric_limits<int32_t>::max();
        EXPECT_LT(GameRandom::RangeInt(std::numeric_limits<int32_t>::min(), top), top);
    }
}

TEST(GameRandomTest, FloatRangeIncludesBothEnds)
{
    GameRandom::Seed(5);
    for (int i = 0; i < 2000; ++i) {
        const float f = GameRandom::RangeFloat(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        const float v = GameRandom::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float swapped = GameRandom::RangeFloat(3.0f, 2.0f);
        ASSERT_GE(swapped, 2.0f);
        ASSERT_LE(swapped, 3.0f);
    }
    EXPECT_EQ(GameRandom::RangeFloat(4.5f, 4.5f), 4.5f);
}

} // namespace
