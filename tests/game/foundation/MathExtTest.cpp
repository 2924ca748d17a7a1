/*
 * Checks weighted choice, distinct random draws, clamping and hexadecimal conversion. Random
 * results are tested in two ways: by counting many seeded draws against wide limits, or by seeding
 * again and expecting the same answers. The conversion tests fix the details of the text format
 * and tell an empty result from a failed one, which is reported as nullopt.
 */
#include "game/foundation/MathExt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <list>
#include <set>
#include <stdexcept>
#include <vector>

using Vornhal::GameRandom;
using Vornhal::MathExt;
using Vornhal::TextEncoding;

namespace {

// Counts how often each index is chosen, for lists of at most three weights. A totalWeight of 0
// leaves the summing to GetIndexFromWeight.
std::array<int, 3> CountDraws(const std::vector<int32_t>& weights, int32_t totalWeight, int draws)
{
    std::array<int, 3> counts{};
    for (int i = 0; i < draws; ++i) {
        const int32_t index = MathExt::GetIndexFromWeight(weights, totalWeight);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 3);
        ++counts[static_cast<size_t>(index)];
    }
    return counts;
}

TEST(MathExtTest, WeightedChoiceFollowsTheWeights)
{
    GameRandom::Seed(11);
    const auto ninetyTen = CountDraws({9, 1}, 0, 10000);
    // A weight of 1 in 10 should win about 1000 of 10000 draws. The standard deviation is 30, so
    // the limits lie five deviations away.
    EXPECT_GT(ninetyTen[1], 850);
    EXPECT_LT(ninetyTen[1], 1150);

    const auto zeroFirst = CountDraws({0, 5}, 0, 1000);
    EXPECT_EQ(zeroFirst[0], 0);

    const auto zeroMiddle = CountDraws({3, 0, 3}, 0, 1000);
    EXPECT_EQ(zeroMiddle[1], 0);
    EXPECT_GT(zeroMiddle[0], 0);
    EXPECT_GT(zeroMiddle[2], 0);
}

TEST(MathExtTest, WeightedChoiceFallbacks)
{
    GameRandom::Seed(12);
    EXPECT_EQ(MathExt::GetIndexFromWeight(std::vector<int32_t>{}), -1);
    EXPECT_EQ(MathExt::GetIndexFromWeight(std::vector<int32_t>{0, 0}), 0);
    // The sum is -3 + 1 = -2. A sum of zero or less gives index 0, while an empty list gives -1.
    EXPECT_EQ(MathExt::GetIndexFromWeight(std::vector<int32_t>{-3, 1}), 0);
    // A given total above the real sum: draws past the last weight fall back to index 0.
    const auto overTotal = CountDraws({1, 1}, 100, 1000);
    // Only 2 of 100 possible draws fall within the weights. Index 0 gets its own share and the
    // other 98, about 990 of 1000, and index 1 gets about 10.
    EXPECT_GT(overTotal[0], 900);
    EXPECT_GT(overTotal[1], 0);
}

TEST(MathExtTest, WeightedChoiceSumsWithoutOverflow)
{
    GameRandom::Seed(13);
    // The two weights add up to 4294967294. In 32 bits that would wrap to -2, and index 1 would
    // never be chosen.
    constexpr int32_t big = std::numeric_limits<int32_t>::max();
    const auto counts = CountDraws({big, big}, 0, 400);
    EXPECT_GT(counts[0], 100);
    EXPECT_GT(counts[1], 100);
}

TEST(MathExtTest, WeightedChoiceOverAnySequence)
{
    // A list has no random access, so this works only if the weights are read by walking through
    // them. The same seed must then give the same indices as the vector.
    const std::list<int32_t> weights = {1, 2, 3};
    const std::vector<int32_t> same = {1, 2, 3};
    GameRandom::Seed(14);
    std::vector<int32_t> fromList;
    for (int i = 0; i < 30; ++i) {
        fromList.push_back(MathExt::GetIndexFromWeight(weights));
    }
    GameRandom::Seed(14);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(MathExt::GetIndexFromWeight(same), fromList[static_cast<size_t>(i)]);
    }
}

TEST(MathExtTest, DistinctRandomNumbers)
{
    // Asking for as many numbers as the range holds, or more, returns the whole range in ascending
    // order; 5 out of 3 gives 3.
    EXPECT_EQ(MathExt::GetRandomNum(0, 3, 5), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(MathExt::GetRandomNum(0, 3, 3), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(MathExt::GetRandomNum(5, 5, 1).empty());
    EXPECT_TRUE(MathExt::GetRandomNum(6, 5, 1).empty());
    EXPECT_TRUE(MathExt::GetRandomNum(0, 10, 0).empty());

    GameRandom::Seed(15);
    const auto drawn = MathExt::GetRandomNum(-50, 50, 40);
    ASSERT_EQ(drawn.size(), 40u);
    // A set drops repeats, so an unchanged size proves that the 40 numbers are distinct.
    EXPECT_EQ(std::set<int32_t>(drawn.begin(), drawn.end()).size(), 40u);
    EXPECT_FALSE(std::is_sorted(drawn.begin(), drawn.end())); // kept in order of drawing
    for (const int32_t n : drawn) {
        EXPECT_GE(n, -50);
        EXPECT_LT(n, 50);
    }
}

TEST(MathExtTest, GetRandomAndSetArrayValues)
{
    const std::vector<int> empty;
    EXPECT_THROW(MathExt::GetRandom(empty), std::out_of_range);

    GameRandom::Seed(16);
    std::vector<int> values = {4, 5, 6};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(MathExt::GetRandom(values));
    }
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));

    MathExt::SetArrayValues(values, 9);
    EXPECT_EQ(values, (std::vector<int>{9, 9, 9}));
}

TEST(MathExtTest, ClampAngleOnTheCircle)
{
    // The results lie on the circle from 0 up to 360, even when the limits are negative. 400 is
    // the same direction as 40 and therefore within 0 to 90.
    EXPECT_FLOAT_EQ(MathExt::ClampAngle(30, -45, 45), 30);
    EXPECT_FLOAT_EQ(MathExt::ClampAngle(90, -45, 45), 45);
    EXPECT_FLOAT_EQ(MathExt::ClampAngle(-90, -45, 45), 315); // -45, wrapped
    EXPECT_FLOAT_EQ(MathExt::ClampAngle(400, 0, 90), 40);
    // In float, -1e-7 + 360 rounds to exactly 360, so a wrap by addition alone would leave the
    // circle's range.
    EXPECT_FLOAT_EQ(MathExt::ClampAngle(-1e-7f, 0, 90), 0);
}

TEST(MathExtTest, ClampVector3PerComponent)
{
    // A local type shows that the function needs only x, y and z, not a particular vector class.
    struct Vec {
        float x, y, z;
    };
    const Vec clamped = MathExt::ClampVector3(Vec{-5, 0.5f, 7}, Vec{0, 0, 0}, Vec{1, 1, 1});
    EXPECT_EQ(clamped.x, 0);
    EXPECT_EQ(clamped.y, 0.5f);
    EXPECT_EQ(clamped.z, 1);
}

TEST(MathExtTest, IntToBitConverterRoundTrips)
{
    using Limits = std::numeric_limits<int32_t>;
    for (const int32_t n : {0, 1, -1, -123456, Limits::min(), Limits::max()}) {
        EXPECT_EQ(MathExt::IntToBitConverter(n), n);
    }
}

TEST(MathExtTest, HexadecimalConversions)
{
    // Digits are lower case without a leading zero, so the newline is written as "a". The
    // separator follows each byte, the last one included.
    EXPECT_EQ(MathExt::StringToHexString("A\n\xff", TextEncoding::Utf8, " "), "41 a ef bf bd "); // bad byte -> U+FFFD
    EXPECT_EQ(MathExt::StringToHexString("\xc3\xa9", TextEncoding::Utf8, ""), "c3a9");
    // Outside the basic plane, UTF-16 uses a surrogate pair: U+1F600 is D83D DE00, stored with the
    // low byte first.
    EXPECT_EQ(MathExt::StringToHexString("A\xf0\x9f\x98\x80", TextEncoding::Utf16LE, "-"), "41-0-3d-d8-0-de-");

    EXPECT_EQ(MathExt::HexStringToString("e6b1894", TextEncoding::Utf8), "\xe6\xb1\x89"); // odd last digit ignored
    EXPECT_EQ(MathExt::HexStringToString("41003dd800de", TextEncoding::Utf16LE), "A\xf0\x9f\x98\x80");
    EXPECT_EQ(MathExt::HexStringToString("4g", TextEncoding::Utf8), std::nullopt);

    EXPECT_EQ(MathExt::ByteToHexStr({}), "");
    const std::vector<uint8_t> bytes = {0x0a, 0xff, 0x00};
    // Unlike StringToHexString, this writes upper case and always two digits per byte.
    EXPECT_EQ(MathExt::ByteToHexStr(bytes), "0AFF00");

    EXPECT_EQ(MathExt::StrToHexByte(" 0A ff 00 "), bytes);
    // Empty text is valid and gives no bytes. An odd number of digits is a failure here, whereas
    // HexStringToString ignores the last one.
    EXPECT_EQ(MathExt::StrToHexByte(""), std::vector<uint8_t>{});
    EXPECT_EQ(MathExt::StrToHexByte("abc"), std::nullopt);
    EXPECT_EQ(MathExt::StrToHexByte("zz"), std::nullopt);
}

} // namespace
