/*
 * Pins down how a query is signed and checked. Sign hashes the sorted, escaped entries followed by
 * the timestamp's value and the secret; Build writes the entries in their given order and adds the
 * result as "sign"; Verify takes the parsed list back and accepts it only if it still matches.
 */
#include "engine/net/Sha1.h"
#include "engine/net/SignedQuery.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace parkfuse::net {
namespace {

constexpr const char* kSecret = "pF7kQ2xM9vLs";

QueryParams SampleParams()
{
    // Deliberately not in sorted order, so that signing and building can be told apart, and with a
    // space and an ampersand in one value so that escaping matters.
    return {{"timestamp", "1700000000"}, {"appKey", "38201746150923"}, {"version", "1.0.0"},
        {"userId", "abc"}, {"dataKey", "pfDiamond"}, {"source", "a b&c"}};
}

TEST(Sha1Test, KnownDigest)
{
    EXPECT_EQ(Sha1::Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(SignedQueryTest, SignsSortedEntriesThenTimestampThenSecret)
{
    // Sorted: appKey first, version after userId; the value escaped as in the query.
    const std::string text = "appKey=38201746150923&dataKey=pfDiamond&source=a+b%26c&timestamp=1700000000"
                             "&userId=abc&version=1.0.0"
                             "1700000000pF7kQ2xM9vLs";
    EXPECT_EQ(SignedQuery::Sign(SampleParams(), kSecret), Sha1::Hex(text));
    // The line above computes both sides with the same hash; this fixed digest also catches a
    // change in the hash itself.
    EXPECT_EQ(SignedQuery::Sign(SampleParams(), kSecret), "6de3f6a6eb8d3ec5fc3eeeb8eac7df5d728832b6");
}

TEST(SignedQueryTest, SignatureDoesNotDependOnQueryOrder)
{
    QueryParams shuffled = SampleParams();
    std::reverse(shuffled.begin(), shuffled.end());
    EXPECT_EQ(SignedQuery::Sign(shuffled, kSecret), SignedQuery::Sign(SampleParams(), kSecret));
}

TEST(SignedQueryTest, BuildKeepsOrderAndAppendsSign)
{
    const std::string query = SignedQuery::Build(SampleParams(), kSecret);
    EXPECT_EQ(query, "timestamp=1700000000&appKey=38201746150923&version=1.0.0&userId=abc&dataKey=pfDiamond"
                     "&source=a+b%26c&sign=6de3f6a6eb8d3ec5fc3eeeb8eac7df5d728832b6");
}

TEST(SignedQueryTest, VerifyAcceptsOnlyTheUntouchedQuery)
{
    const auto parsed = QueryText::Parse(SignedQuery::Build(SampleParams(), kSecret));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(SignedQuery::Verify(*parsed, kSecret));
    EXPECT_FALSE(SignedQuery::Verify(*parsed, "another-key"));

    QueryParams tampered = *parsed;
    // Index 4 is dataKey, as parsing keeps the order of the sample.
    tampered[4].second = "otherCurrency";
    EXPECT_FALSE(SignedQuery::Verify(tampered, kSecret));

    QueryParams unsigned_ = SampleParams();
    EXPECT_FALSE(SignedQuery::Verify(unsigned_, kSecret));

    QueryParams twice = *parsed;
    // The last entry is the signature, so this repeats a correct one. The value still matches, but
    // a query with two signatures is refused.
    twice.push_back(twice.back());
    EXPECT_FALSE(SignedQuery::Verify(twice, kSecret));
}

TEST(SignedQueryTest, ConstantTimeEquals)
{
    EXPECT_TRUE(SignedQuery::ConstantTimeEquals("", ""));
    EXPECT_TRUE(SignedQuery::ConstantTimeEquals("abc", "abc"));
    EXPECT_FALSE(SignedQuery::ConstantTimeEquals("abc", "abd"));
    // A shared prefix is not enough: differing lengths compare as unequal.
    EXPECT_FALSE(SignedQuery::ConstantTimeEquals("abc", "ab"));
}

} // namespace
} // namespace parkfuse::net
