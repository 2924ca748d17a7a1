#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace parkfuse::server {

// The earning rules a reported diamond gain can break, each a way the game could not have paid it.
enum class Rule {
    UnknownSource,         // no table row pays it, or the game never sends the text
    NotDiamonds,           // the game pays this reward in coins (or a skin), never in diamonds
    AboveTable,            // more than the table's amount
    LevelTwice,            // a level-up reward claimed again
    LevelSkipped,          // a level-up reward while a lower paid level was never claimed
    DoubleWithoutReward,   // a "_Double" without a reward of its own left to double
    SignTwiceADay,         // two sign-ins on one calendar day
    SignOutOfOrder,        // not the next day of the seven-day cycle
    MissionTwiceADay,      // a daily mission collected twice on one calendar day
    AchievementTwice,      // an achievement collected again
    AssistantRewardTwice,  // an intimacy reward collected again
    BoxesTooFast,          // more gift boxes than the box timer can have dropped
    WheelBeyondSpins,      // more wheel prizes than the day's spins and the bought ones allow
    WorkFasterThanShifts,  // more work rewards than shifts could have ended
};

// The rule's name as the console and the log show it, e.g. "level-up twice".
std::string_view RuleName(Rule rule);

// One rule a change broke, with what it claimed and what the rule allowed (thousandths).
struct RuleBreak {
    Rule rule = Rule::UnknownSource;
    std::string source;
    int64_t claimed = 0;
    int64_t allowed = 0;
    std::string detail; // a short sentence for the operator
};

} // namespace parkfuse::server
