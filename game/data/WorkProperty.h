#pragma once

#include <cstdint>
#include <string>

namespace Vornhal {

// One work shift.
struct WorkProperty {
    int id = 0;              // above 0; last three digits − 1: icon and banner index
    std::string name;        // language key
    int awardsType = 0;      // MoneyType
    int awardsValue = 0;     // base amount
    int duration = 0;        // minutes

    int Index() const { return id % 1000 - 1; }
    // awardsValue × the work scale of the player's level (MainService.mWorkScale).
    std::int64_t GetAward(int workScale) const { return static_cast<std::int64_t>(awardsValue) * workScale; }
};

} // namespace Vornhal
