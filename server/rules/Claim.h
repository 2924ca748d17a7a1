#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::server {

// What the source text of a reported diamond gain claims the game paid: "Add_Upgrade_5" is the
// level-up reward of level 5, "Add_Box_4004_Double" the second half of a gift box doubled by a
// video.
struct Claim {
    enum class Family {
        Upgrade,         // "Add_Upgrade_" + player level
        Box,             // "Add_Box_" + award id
        Work,            // "Add_Work_" + work id
        Sign,            // "Add_Sign_" + the sign-in row's day
        Mission,         // "Add_Mission_" + mission id
        Lottery,         // "Add_Lottery_" + wheel prize id
        AssistantReward, // "Assistant_Reward_" + reward id
        Skill,           // "Skill_Reward_" + skill id
        FreeCoins,       // "Free_Coins"
    };

    Family family = Family::FreeCoins;
    int id = 0;
    bool doubled = false; // ends in "_Double"
    std::string base;     // the source text without "_Double"

    // None for a text the game never sends (an unknown prefix, a malformed number, a double of
    // a double).
    static std::optional<Claim> Parse(std::string_view source);
};

} // namespace parkfuse::server
