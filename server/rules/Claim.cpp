/*
 * Turns a source text into a family, an id and a doubled flag. Parse strips one "_Double" from the
 * end, then matches the rest against "Free_Coins" or the prefix table, and what follows a prefix
 * must be a whole number.
 */
#include "server/rules/Claim.h"

#include <charconv>
#include <iterator>
#include <utility>

namespace parkfuse::server {
namespace {

constexpr std::string_view kDouble = "_Double";

// The first matching prefix decides, even when its number is bad, so no entry may be the beginning
// of another.
constexpr std::pair<std::string_view, Claim::Family> kPrefixes[] = {
    {"Add_Upgrade_", Claim::Family::Upgrade},
    {"Add_Box_", Claim::Family::Box},
    {"Add_Work_", Claim::Family::Work},
    {"Add_Sign_", Claim::Family::Sign},
    {"Add_Mission_", Claim::Family::Mission},
    {"Add_Lottery_", Claim::Family::Lottery},
    {"Assistant_Reward_", Claim::Family::AssistantReward},
    {"Skill_Reward_", Claim::Family::Skill},
};

// Plain decimal digits as the game writes an int: no sign, no spaces, no leading zero.
std::optional<int> Number(std::string_view text)
{
    int value = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9' || (text.size() > 1 && text.front() == '0')) {
        return std::nullopt;
    }
    // Digits that overflow an int give an error, and trailing text leaves end short of the last
    // byte. This also refuses "Add_Box_7_Double_Double": one suffix is stripped and "7_Double" is
    // no number.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<Claim> Claim::Parse(std::string_view source)
{
    Claim claim;
    if (source.size() > kDouble.size() && source.substr(source.size() - kDouble.size()) == kDouble) {
        claim.doubled = true;
        source.remove_suffix(kDouble.size());
    }
    claim.base = std::string(source);
    if (source == "Free_Coins") {
        claim.family = Family::FreeCoins;
        return claim;
    }
    for (const auto& [prefix, family] : kPrefixes) {
        if (source.substr(0, prefix.size()) == prefix) {
            const auto id = Number(source.substr(prefix.size()));
            if (!id) {
                return std::nullopt;
            }
            claim.family = family;
            claim.id = *id;
            return claim;
        }
    }
    return std::nullopt;
}

} // namespace parkfuse::server
