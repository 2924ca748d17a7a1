#include "game/ui/cash/CashText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using Vornhal::CashText;
using Vornhal::DateTime;

TEST(CashTextTest, IdsAreWholeDecimalIntegers)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> id;
    } cases[] = {
        {"1", 1},
        {"0042", 42},
        {"-7", -7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::nullopt}, // past 64 bits
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"+12", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CashText::ParseId(c.text), c.id) << '"' << c.text << '"';
}

TEST(CashTextTest, RewardAmountsShowAsFloats)
{
    EXPECT_EQ(CashText::AsFloat("50"), "50");
    EXPECT_EQ(CashText::AsFloat("50.0"), "50");
    EXPECT_EQ(CashText::AsFloat("2.5"), "2.5");
    EXPECT_EQ(CashText::AsFloat("0.1"), "0.1") << "the shortest text of the float, not 0.100000001";
    EXPECT_EQ(CashText::AsFloat(""), "");
    EXPECT_EQ(CashText::AsFloat("lots"), "lots") << "a text that is no number is shown as it came";
    EXPECT_EQ(CashText::AsFloat("1e40"), "1e40") << "out of a float's range";
}

TEST(CashTextTest, TheCountdownCutsTowardZeroAndNeverExceedsItsLength)
{
    const DateTime registered = DateTime::FromCivil(2026, 12, 24, 10, 0, 0);
    const struct {
        double after; // seconds
        int left;
    } cases[] = {{0, 300}, {0.9, 300}, {1, 299}, {250, 50}, {250.7, 50}, {299.5, 1}, {300, 0}, {301, -1}, {86400 * 400.0, -1},
                 {-60, 300}};
    for (const auto& c : cases)
        EXPECT_EQ(CashText::SecondsLeft(registered, registered.AddSeconds(c.after), 300), c.left) << c.after;
}

TEST(CashTextTest, WholeNumbersStayInRange)
{
    EXPECT_EQ(CashText::WholeNumber(1234.9), 1234);
    EXPECT_EQ(CashText::WholeNumber(-0.5), 0);
    EXPECT_EQ(CashText::WholeNumber(std::nan("")), 0);
    EXPECT_EQ(CashText::WholeNumber(1e300), std::numeric_limits<std::int64_t>::max());
}

TEST(CashTextTest, ThePayoutNoteNamesOnlyTheHost)
{
    EXPECT_EQ(CashText::PayoutNote("http://127.0.0.1:8787"),
              "Payouts are handled by the backend service this game is connected to (127.0.0.1:8787).");
    EXPECT_EQ(CashText::PayoutNote("https://player:secret@pay.example.com/base/?x=1"),
              "Payouts are handled by the backend service this game is connected to (pay.example.com).");
    EXPECT_EQ(CashText::PayoutNote(""), "Payouts are handled by the backend service this game is connected to.");
}
