#include "server/rules/DayZones.h"

#include <bit>

namespace parkfuse::server {
namespace {

// The calendar day of a time in the zone `offset` seconds east of UTC, rounded towards the past.
int64_t DayOf(int64_t time, int64_t offset)
{
    const int64_t local = time + offset;
    return local >= 0 ? local / DayZones::kDay : -((-local + DayZones::kDay - 1) / DayZones::kDay);
}

} // namespace

DayZones DayZones::All()
{
    return {kHalf, kHalf};
}

DayZones DayZones::Between(int64_t earlier, int64_t later)
{
    uint64_t low = 0;
    uint64_t high = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (DayOf(later, slot * kSlotSeconds) > DayOf(earlier, slot * kSlotSeconds)) {
            (slot < 48 ? low : high) |= uint64_t{1} << (slot % 48);
        }
    }
    return {low, high};
}

DayZones DayZones::FromParts(int64_t low, int64_t high)
{
    return {static_cast<uint64_t>(low), static_cast<uint64_t>(high)};
}

int DayZones::Count() const
{
    return std::popcount(mLow) + std::popcount(mHigh);
}

} // namespace parkfuse::server
