#include "engine/net/RecoveryCode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace parkfuse::net {
namespace {

TEST(RecoveryCodeTest, FreshCodesAreDistinctAndOfTheAlphabetOnly)
{
    std::set<std::string> seen;
    std::set<char> symbols;
    for (int i = 0; i < 2000; ++i) {
        const std::string code = RecoveryCode::Generate();
        ASSERT_EQ(code.size(), RecoveryCode::kLength);
        EXPECT_TRUE(seen.insert(code).second) << code;
        symbols.insert(code.begin(), code.end());
        EXPECT_EQ(RecoveryCode::Normalize(code), code);
    }
    // All 32 symbols come up, and none of the look-alikes.
    EXPECT_EQ(symbols.size(), 32u);
    for (char absent : {'I', 'L', 'O', 'U'})
        EXPECT_EQ(symbols.count(absent), 0u) << absent;
}

TEST(RecoveryCodeTest, CodesAreReadAsPeopleTypeThem)
{
    const std::string plain = "K7QM2XZD9FHTPW4RB6NCA3EE";
    EXPECT_EQ(RecoveryCode::Format(plain), "K7QM-2XZD-9FHT-PW4R-B6NC-A3EE");
    EXPECT_EQ(RecoveryCode::Selector(plain), "K7QM2XZD");
    EXPECT_EQ(RecoveryCode::Secret(plain), "9FHTPW4RB6NCA3EE");
    struct Case {
        const char* typed;
        std::optional<std::string> read;
    };
    const std::vector<Case> cases = {
        {"K7QM-2XZD-9FHT-PW4R-B6NC-A3EE", plain},
        {"k7qm 2xzd 9fht pw4r b6nc a3ee", plain},
        {"  K7QM2XZD9FHTPW4RB6NCA3EE\t", plain},
        {"O0IL-2XZD-9FHT-PW4R-B6NC-A3EE", "0011" + plain.substr(4)}, // look-alikes read as digits
        {"K7QM-2XZD-9FHT-PW4R-B6NC-A3E", std::nullopt},               // one short
        {"K7QM-2XZD-9FHT-PW4R-B6NC-A3EEE", std::nullopt},             // one long
        {"K7QM-2XZD-9FHT-PW4R-B6NC-A3EU", std::nullopt},              // U is no symbol
        {"K7QM_2XZD_9FHT_PW4R_B6NC_A3EE", std::nullopt},
        {"K7QM-2XZD-9FHT-PW4R-B6NC-A3É", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecoveryCode::Normalize(c.typed), c.read) << c.typed;
    EXPECT_EQ(RecoveryCode::Normalize(std::string(RecoveryCode::kMaxTyped + 1, ' ') + plain), std::nullopt);
}

} // namespace
} // namespace parkfuse::net
