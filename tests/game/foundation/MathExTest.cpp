/*
 * Checks how numbers are shortened to text with a unit suffix, and how lists are shuffled. The
 * formatting tests are mostly tables of an input and its exact text, chosen on both sides of the
 * points where the unit or the notation changes; digits are cut off and never rounded up. The
 * shuffling tests seed the shared random source and then compare contents, so they do not depend
 * on one particular order.
 */
#include "game/foundation/MathEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

using Vornhal::GameRandom;
using Vornhal::MathEx;

namespace {

// One table row. The number type is a parameter so that the integer and the double tables can
// share it.
template <typename Number>
struct FormatCase {
    Number number;
    const char* text;
};

TEST(MathExTest, FormatLongCutsAtEveryUnitBoundary)
{
    // With a minLen of 3 the unit goes up after every three digits: 12345 has five digits, (5 - 1)
    // / 3 is 1, so it is shown in K, with one decimal cut from 12.345. The smallest int64_t is
    // listed because it has no positive counterpart and cannot simply be negated.
    const FormatCase<int64_t> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.0K"},
        {1099, "1.0K"},
        {1999, "1.9K"},
        {12345, "12.3K"},
        {100000, "100.0K"},
        {123456, "123.4K"},
        {999999, "999.9K"},
        {1000000, "1.0M"},
        {1999999, "1.9M"},
        {999999999, "999.9M"},
        {1000000000, "1.0B"},
        {999999999999, "999.9B"},
        {1000000000000, "1.0T"},
        {1000000000000000, "1.0aa"},
        {999999999999999999, "999.9aa"},
        {1000000000000000000, "1.0bb"},
        {std::numeric_limits<int64_t>::max(), "9.2bb"},
        {-999, "-999"},
        {-1099, "-1.0K"},
        {std::numeric_limits<int64_t>::min(), "-9.2bb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathEx::FormatLong(c.number, 3), c.text) << c.number;
    }
}

TEST(MathExTest, EveryReachableSuffixInOrder)
{
    // With minLen 1 each extra digit is one more unit: 10^k shows suffix k. An int64 has at most
    // 19 digits, so the last suffix ("oo") is never reached.
    const std::array<const char*, 19> suffixes = {"",   "K",  "M",  "B",  "T",  "aa", "bb", "cc", "dd", "ee",
                                                  "ff", "gg", "hh", "ii", "jj", "kk", "ll", "mm", "nn"};
    int64_t power = 1;
    for (size_t k = 0; k < suffixes.size(); ++k) {
        const std::string expected = k == 0 ? "1" : std::string("1.0") + suffixes[k];
        EXPECT_EQ(MathEx::FormatLong(power, 1), expected) << k;
        // Stops before the last power is multiplied: 10^18 still fits in an int64_t, 10^19 does
        // not.
        if (k + 1 < suffixes.size()) {
            // The largest number of k + 1 digits: cut, never rounded up into the next unit.
            EXPECT_EQ(MathEx::FormatLong(power * 10 - 1, 1), k == 0 ? "9" : std::string("9.9") + suffixes[k]);
            power *= 10;
        }
    }
}

TEST(MathExTest, FormatIntMatchesFormatLong)
{
    EXPECT_EQ(MathEx::FormatInt(std::numeric_limits<int32_t>::max(), 3), "2.1B");
    EXPECT_EQ(MathEx::FormatInt(12345, 3), "12.3K");
    EXPECT_EQ(MathEx::FormatInt(5, 0), "5"); // a minLen below 1 counts as 1
}

TEST(MathExTest, FormatDoubleCutsFractionsAndAmounts)
{
    // A whole 1000.0 stays as it is, unlike in FormatLong, while 1000.01 already moves to K.
    // Shorter fractions are cut to five characters without the sign, so 12.3456 gives 12.34 and
    // 123.456 gives 123.4.
    const FormatCase<double> cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {7.0, "7"},
        {0.5, "0.5"},
        {12.3456, "12.34"},
        {123.456, "123.4"},
        {999.99, "999.9"},
        {1000.0, "1000"},
        {1000.01, "1.0K"},
        {1000.5, "1.0K"},
        {1234567.89, "1.2M"},
        {3e9, "3.0B"},
        {1e-5, "1E-05"},
        {1.23456e-5, "1E-05"}, // keeps its exponent instead of reading as 1.234
        {1e300, "9.2bb"},      // beyond the int64 range: clamped
        {-1500.5, "-1.5K"},
        {-12.3456, "-12.34"},
        {std::nan(""), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathEx::FormatDouble(c.number, 3), c.text) << c.number;
    }
}

TEST(MathExTest, FormatFloatUsesSevenDigits)
{
    // Widened to double, 0.1f is 0.10000000149, which would be cut to 0.100. Seven significant
    // digits bring back 0.1.
    EXPECT_EQ(MathEx::FormatFloat(0.1f, 3), "0.1");
    EXPECT_EQ(MathEx::FormatFloat(123.456f, 3), "123.4");
    EXPECT_EQ(MathEx::FormatFloat(1000.0f, 3), "1000");
    EXPECT_EQ(MathEx::FormatFloat(1000.5f, 3), "1.0K");
}

TEST(MathExTest, RandomIntListIsASeededPermutation)
{
    GameRandom::Seed(42);
    const auto first = MathEx::RandomIntList(5, 25);
    GameRandom::Seed(42);
    EXPECT_EQ(MathEx::RandomIntList(5, 25), first);

    auto sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // The upper bound is left out, so the range from 5 to 25 holds the 20 numbers 5 to 24.
    std::vector<int32_t> expected(20);
    std::iota(expected.begin(), expected.end(), 5);
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(first, expected); // 1 in 20! to fail by chance, and the seed is fixed

    // An empty range and a reversed one both give an empty list.
    EXPECT_TRUE(MathEx::RandomIntList(3, 3).empty());
    EXPECT_TRUE(MathEx::RandomIntList(4, 3).empty());
}

TEST(MathExTest, UnOrderListShufflesAnyRandomAccessRange)
{
    GameRandom::Seed(7);
    std::array<int, 6> values = {1, 2, 3, 4, 5, 6};
    MathEx::UnOrderList(values);
    // Only the contents are checked: a shuffle may move elements but must not lose or repeat one.
    EXPECT_TRUE(std::is_permutation(values.begin(), values.end(), std::array<int, 6>{1, 2, 3, 4, 5, 6}.begin()));

    std::vector<int> empty;
    MathEx::UnOrderList(empty);
    EXPECT_TRUE(empty.empty());
}

} // namespace
