/*
 * Derives every date and stamp from one reading: the wall clock handed over, or the system clock,
 * plus the server offset. Stamps are differences from StartTime and the two date builders add to
 * it, so both directions share the same zero point. The clock pointer and the offset are the only
 * changeable state; both are atomic and can be set while others read them.
 */
#include "game/foundation/TimeHelper.h"

#include "engine/app/WallClock.h"
#include "game/foundation/GameRandom.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Vornhal {

namespace {

// Not owned.
std::atomic<const engine::WallClock*> gWallClock{nullptr};
std::atomic<int64_t> gServerTimeDiff{0};

// The caller decides on the zero; the value itself is not looked at.
std::string TwoDigits(int32_t value, bool padded)
{
    return (padded ? "0" : "") + std::to_string(value);
}

} // namespace

void TimeHelper::SetWallClock(const engine::WallClock* clock)
{
    gWallClock.store(clock);
}

int64_t TimeHelper::ServerTimeDiff()
{
    return gServerTimeDiff.load();
}

void TimeHelper::SetServerTimeDiff(int64_t milliseconds)
{
    gServerTimeDiff.store(milliseconds);
}

DateTime TimeHelper::StartTime()
{
    // Worked out once, so a later change of the device's zone does not shift the zero point of
    // stamps.
    static const DateTime start = DateTime::FromInstant(std::chrono::system_clock::time_point{});
    return start;
}

DateTime TimeHelper::NowDate()
{
    // Loaded once, so the null test and the call see the same pointer even if the clock is swapped
    // in between.
    const engine::WallClock* clock = gWallClock.load();
    const auto now = clock != nullptr ? clock->Now() : std::chrono::system_clock::now();
    return DateTime::FromInstant(now).AddMilliseconds(ServerTimeDiff());
}

int64_t TimeHelper::GetTimeStamp()
{
    return GetTimeStamp(NowDate());
}

int64_t TimeHelper::GetTimeStamp(DateTime date)
{
    // Integer division cuts toward zero, as the stamp of a date before StartTime should.
    return GetTimeStampMilliSecond(date) / 1000;
}

int64_t TimeHelper::GetTimeStampMilliSecond()
{
    return GetTimeStampMilliSecond(NowDate());
}

int64_t TimeHelper::GetTimeStampMilliSecond(DateTime date)
{
    return date.CivilMilliseconds() - StartTime().CivilMilliseconds();
}

int64_t TimeHelper::GetTimeStampUUID()
{
    // The factor leaves the last three digits to the random part, so dividing by 1000 gives the
    // millisecond stamp back.
    return GetTimeStampMilliSecond() * 1000 + GameRandom::RangeInt(0, 1000);
}

DateTime TimeHelper::GetUnixDateTime(int64_t seconds)
{
    return StartTime().AddMilliseconds(seconds * 1000);
}

DateTime TimeHelper::GetMilliDateTime(int64_t milliseconds)
{
    return StartTime().AddMilliseconds(milliseconds);
}

bool TimeHelper::NotSameDay(DateTime d1, DateTime d2)
{
    // The day of the month alone would take 5 March and 5 April for the same day. Within 24 hours
    // an equal day number does mean the same date.
    if (std::fabs(d1.DaysSince(d2)) > 1.0)
        return true;
    return d1.Day() != d2.Day();
}

std::string TimeHelper::SecondToTime(int32_t sec, bool hideHour)
{
    std::string text;
    // 35999 is 9:59:59, the last value with a one-digit hour; 36000 gives "10:". Hours are not
    // capped at 24.
    if (!hideHour)
        text = TwoDigits(sec / 3600, sec <= 35999) + ":";
    const int32_t inHour = sec % 3600;
    text += TwoDigits(inHour / 60, inHour < 600) + ":";
    text += TwoDigits(sec % 60, sec % 60 <= 9);
    return text;
}

int64_t TimeHelper::GetRandomId(int32_t len)
{
    const std::string digits = std::to_string(GetTimeStampMilliSecond());
    const auto count = len < 0 || static_cast<std::size_t>(len) >= digits.size() ? digits.size()
                                                                                    : static_cast<std::size_t>(len);
    if (count == 0)
        return 0;
    // For a stamp ending in 12345 and len 4 this is "5432". Zeros that come to the front vanish in
    // the parse, so the id can have fewer than len digits: "043" gives 43.
    std::string reversed(digits.rbegin(), digits.rbegin() + static_cast<std::ptrdiff_t>(count));
    int64_t id = 0;
    // A negative stamp (a clock before 1970) leaves a '-' at the end; it stops the parse there.
    std::from_chars(reversed.data(), reversed.data() + reversed.size(), id);
    return id;
}

} // namespace Vornhal
