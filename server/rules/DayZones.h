#pragma once

#include <cstdint>

namespace parkfuse::server {

// The time zones a player may live in, as far as the times of the account's once-a-day rewards
// tell. The server does not know a player's zone, and the game's day is the device's calendar
// day; every zone of the world is a whole number of quarter hours off UTC, so a set of the 96
// quarter-hour offsets (modulo a day) is kept, and two rewards of one day are two rewards that
// fall on one calendar day in every zone still possible.
class DayZones {
public:
    static constexpr int kSlots = 96;
    static constexpr int64_t kSlotSeconds = 900;
    static constexpr int64_t kDay = 86400;

    static DayZones All();
    // The zones in which a calendar day ends in (earlier, later]: those where the two times lie
    // on different days.
    static DayZones Between(int64_t earlier, int64_t later);
    // The stored form: two numbers of 48 bits each.
    static DayZones FromParts(int64_t low, int64_t high);
    int64_t Low() const { return static_cast<int64_t>(mLow); }
    int64_t High() const { return static_cast<int64_t>(mHigh); }

    DayZones operator&(const DayZones& other) const { return {mLow & other.mLow, mHigh & other.mHigh}; }
    bool Empty() const { return mLow == 0 && mHigh == 0; }
    int Count() const;

private:
    static constexpr uint64_t kHalf = (uint64_t{1} << 48) - 1;

    DayZones(uint64_t low, uint64_t high) : mLow(low & kHalf), mHigh(high & kHalf) {}

    uint64_t mLow;
    uint64_t mHigh;
};

} // namespace parkfuse::server
