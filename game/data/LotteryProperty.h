#pragma once

#include <cstdint>
#include <string>

namespace Vornhal {

// One prize of the lucky wheel.
struct LotteryProperty {
    int id = 0;              // last three digits: wheel slot + 1
    std::string name;        // language key
    int awardsType = 0;      // MoneyType
    int awardsValue = 0;     // base amount
    int probability = 0;     // weight
    float probabilityUpper = 0;

    // The 0-based wheel slot: id mod 1000, minus 1.
    int GetIndex() const { return id % 1000 - 1; }
    // awardsValue × the lottery scale of the player's level (MainService.mLuckyScale).
    std::int64_t GetReward(int luckyScale) const { return static_cast<std::int64_t>(awardsValue) * luckyScale; }
};

} // namespace Vornhal
