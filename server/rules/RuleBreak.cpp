#include "server/rules/RuleBreak.h"

namespace parkfuse::server {

std::string_view RuleName(Rule rule)
{
    switch (rule) {
    case Rule::UnknownSource:
        return "unknown source";
    case Rule::NotDiamonds:
        return "not a diamond reward";
    case Rule::AboveTable:
        return "above the table amount";
    case Rule::LevelTwice:
        return "level-up twice";
    case Rule::LevelSkipped:
        return "level skipped";
    case Rule::DoubleWithoutReward:
        return "double without its reward";
    case Rule::SignTwiceADay:
        return "sign-in twice a day";
    case Rule::SignOutOfOrder:
        return "sign-in out of order";
    case Rule::MissionTwiceADay:
        return "mission twice a day";
    case Rule::AchievementTwice:
        return "achievement twice";
    case Rule::AssistantRewardTwice:
        return "assistant reward twice";
    case Rule::BoxesTooFast:
        return "boxes too fast";
    case Rule::WheelBeyondSpins:
        return "wheel prizes beyond the spins";
    case Rule::WorkFasterThanShifts:
        return "work faster than its shifts";
    }
    return "unknown rule";
}

} // namespace parkfuse::server
