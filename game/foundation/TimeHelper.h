#pragma once

#include "game/foundation/DateTime.h"

#include <cstdint>
#include <string>

namespace engine {
class WallClock;
}

namespace Vornhal {

// The game's clock: the device's local time corrected by the backend's clock offset, time stamps
// counted from StartTime (1970-01-01 00:00 UTC in local time), day comparison and the countdown
// text. Every game date comes from NowDate.
class TimeHelper {
public:
    TimeHelper() = delete;

    // The wall clock the game reads (the application's). Start-up hands it over; tests hand over a
    // FakeWallClock. Without one the system clock is read. The clock must outlive its use: hand
    // over nullptr before it goes away.
    static void SetWallClock(const engine::WallClock* clock);

    // Backend clock minus device clock, in milliseconds; 0 until the backend time sync sets it.
    static int64_t ServerTimeDiff();
    static void SetServerTimeDiff(int64_t milliseconds);

    // 1970-01-01 00:00:00 UTC in the device's zone (with that zone's 1970 offset), fixed on first use.
    static DateTime StartTime();
    // The local date-time plus ServerTimeDiff.
    static DateTime NowDate();

    // Whole seconds (milliseconds) from StartTime to `date`, cut toward zero; NowDate without one.
    static int64_t GetTimeStamp();
    static int64_t GetTimeStamp(DateTime date);
    static int64_t GetTimeStampMilliSecond();
    static int64_t GetTimeStampMilliSecond(DateTime date);
    // The millisecond stamp x 1000 plus a random integer in [0, 1000).
    static int64_t GetTimeStampUUID();
    static DateTime GetUnixDateTime(int64_t seconds);
    static DateTime GetMilliDateTime(int64_t milliseconds);

    // True when the dates lie more than one whole day apart, or else when their days of the month
    // differ: 23:59 and 00:01 of the next day are not the same day.
    static bool NotSameDay(DateTime d1, DateTime d2);
    // "01:02:05" for 3725; with hideHour "02:05" (the hours are dropped, not folded in).
    static std::string SecondToTime(int32_t sec, bool hideHour);
    // The last `len` digits of the millisecond stamp read backwards, as a number (all digits when
    // len is negative or not below their count; 0 when len is 0).
    static int64_t GetRandomId(int32_t len);
};

} // namespace Vornhal
