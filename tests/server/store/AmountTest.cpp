/*
 * Checks the conversion between decimal text and whole thousandths, in both directions.
 */
#include "server/store/Amount.h"

#include <gtest/gtest.h>

namespace parkfuse::server {
namespace {

TEST(AmountTest, ParsesDecimalTextsToThousandths)
{
    // Digits beyond the third are rounded: 0.0004 becomes 0 and 0.0005 becomes 1.
    const std::vector<std::pair<std::string, int64_t>> good{{"5", 5000}, {"0.5", 500}, {"1234.5", 1234500},
        {"1.5E+07", 15'000'000'000}, {"0", 0}, {"+2", 2000}, {"0.0004", 0}, {"0.0005", 1}, {"1000000000000", 1'000'000'000'000'000}};
    for (const auto& [text, value] : good) {
        EXPECT_EQ(Amount::Parse(text), value) << text;
    }
    // Signs of minus, spaces, hex and non-finite values are refused, as is 1e13, though
    // 1000000000000 is accepted above.
    for (const char* bad : {"", "-1", "abc", "1,5", "nan", "inf", "1e13", " 5", "5 ", "0x1A"}) {
        EXPECT_FALSE(Amount::Parse(bad).has_value()) << bad;
    }
}

TEST(AmountTest, WritesShortestText)
{
    EXPECT_EQ(Amount::ToText(5000), "5");
    EXPECT_EQ(Amount::ToText(20500), "20.5");
    EXPECT_EQ(Amount::ToText(1), "0.001");
    EXPECT_EQ(Amount::ToUnits(2500), 2.5);
}

} // namespace
} // namespace parkfuse::server
