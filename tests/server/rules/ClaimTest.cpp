/*
 * Claim::Parse is run over a table of source texts. Rows marked as known must give a claim with
 * the listed family, id and doubled flag; the others must give none.
 */
#include "server/rules/Claim.h"

#include <gtest/gtest.h>

#include <vector>

namespace parkfuse::server::test {
namespace {

TEST(ClaimTest, SourceTextsAreReadAsTheGameWritesThem)
{
    struct Case {
        const char* source;
        bool known;
        // A row for a refused text leaves this and the fields below at their defaults, which are
        // not compared then.
        Claim::Family family = Claim::Family::FreeCoins;
        int id = 0;
        bool doubled = false;
    };
    // An id has one spelling: a leading zero, a sign or a trailing space refuses the text, as does
    // 99999999999, which overflows a 32-bit int. One "_Double" may end a text, not two.
    const std::vector<Case> cases = {
        {"Add_Upgrade_5", true, Claim::Family::Upgrade, 5},
        {"Add_Upgrade_5_Double", true, Claim::Family::Upgrade, 5, true},
        {"Add_Box_4004", true, Claim::Family::Box, 4004},
        {"Add_Work_2001_Double", true, Claim::Family::Work, 2001, true},
        {"Add_Sign_7", true, Claim::Family::Sign, 7},
        {"Add_Mission_1015", true, Claim::Family::Mission, 1015},
        {"Add_Lottery_3006", true, Claim::Family::Lottery, 3006},
        {"Assistant_Reward_6001", true, Claim::Family::AssistantReward, 6001},
        {"Skill_Reward_5001", true, Claim::Family::Skill, 5001},
        {"Free_Coins", true, Claim::Family::FreeCoins, 0},
        {"Add_Box_4004_Double_Double", false},
        {"Add_Box_", false},
        {"Add_Box_04004", false},
        {"Add_Box_+4004", false},
        {"Add_Box_-1", false},
        {"Add_Box_4004 ", false},
        {"Add_Box_99999999999", false},
        {"add_box_4004", false},
        {"_Double", false},
        {"Cost_Car_3", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const auto claim = Claim::Parse(c.source);
        // A mismatch here ends the whole test, so later rows go unchecked.
        ASSERT_EQ(claim.has_value(), c.known);
        if (claim) {
            EXPECT_EQ(claim->family, c.family);
            EXPECT_EQ(claim->id, c.id);
            EXPECT_EQ(claim->doubled, c.doubled);
        }
    }
}

} // namespace
} // namespace parkfuse::server::test
