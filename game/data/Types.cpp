/*
 * Gives the names of three enumerations and checks raw numbers against the ranges of four others.
 * Each name array is indexed by the enumerator's value, so its order must follow the declaration
 * in the header.
 */
#include "game/data/Types.h"

#include <array>

namespace Vornhal {

namespace {

// N is deduced from the array, so the bound follows its length: value 12 against the 12 dialog
// names gives an empty view.
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, std::int32_t value)
{
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        return {};
    return names[static_cast<std::size_t>(value)];
}

} // namespace

std::string_view EnumName(DialogID id)
{
    static constexpr std::array<std::string_view, 12> names = {"Accelerate", "Lucky", "Mission", "Offline",
        "Reward", "Shop", "Upgrade", "Work", "Loading", "Cash", "FreeCoins", "Assistant"};
    return NameAt(names, static_cast<std::int32_t>(id));
}

std::string_view EnumName(AudioId id)
{
    static constexpr std::array<std::string_view, 10> names = {"BGM", "Merge", "Mission", "Buy", "Speedup", "Lucky",
        "Activate", "Inactivate", "Coin", "Diamond"};
    return NameAt(names, static_cast<std::int32_t>(id));
}

std::string_view EnumName(LanguageCode code)
{
    static constexpr std::array<std::string_view, 3> names = {"None", "Chinese", "English"};
    return NameAt(names, static_cast<std::int32_t>(code));
}

// These four ranges start at 1, so a field left at 0 is rejected. The upper bounds are plain
// numbers and must be raised by hand when an enumerator is added.
bool IsMoneyType(std::int32_t value) { return value >= 1 && value <= 3; }
bool IsDailyType(std::int32_t value) { return value >= 1 && value <= 12; }
bool IsAchievementType(std::int32_t value) { return value >= 1 && value <= 2; }
bool IsAssistantCondition(std::int32_t value) { return value >= 1 && value <= 3; }

} // namespace Vornhal
