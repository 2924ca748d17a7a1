/*
 * Checks that equal seeds give equal draws, and that ranges include their start but not their end.
 */
#include "engine/app/RandomSource.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RandomSourceTest, SameSeedSameDrawsAndRangesExcludeTheirEnd)
{
    RandomSource a(42);
    RandomSource b(42);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(3, 6);
        EXPECT_EQ(x, b.Range(3, 6));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 6);
        sawLow = sawLow || x == 3;
        const float f = a.Range(0.f, 1.f);
        EXPECT_EQ(f, b.Range(0.f, 1.f));
        EXPECT_LT(f, 1.f);
    }
    EXPECT_TRUE(sawLow);
    // An empty or reversed range returns its first bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    // Reseeding discards the position reached by the draws above.
    a.Reseed(42);
    RandomSource c(42);
    EXPECT_EQ(a.Value(), c.Value());
}

} // namespace
} // namespace engine
