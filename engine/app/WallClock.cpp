#include "engine/app/WallClock.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

using Clock = std::chrono::system_clock;

// The whole seconds a time point can hold (about 1677 to 2262 with nanosecond ticks), less one so
// that a fraction of a second on top still fits.
constexpr std::int64_t kLatestSecond =
    std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::max()).count() - 1;
constexpr std::int64_t kEarliestSecond =
    std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::min()).count() + 1;

// Reads exactly `digits` decimal digits at `pos`; false on anything else.
bool ReadNumber(std::string_view text, std::size_t& pos, int digits, int& out)
{
    if (pos + static_cast<std::size_t>(digits) > text.size())
        return false;
    const char* first = text.data() + pos;
    const char* last = first + digits;
    for (const char* c = first; c != last; ++c)
        if (*c < '0' || *c > '9')
            return false;
    std::from_chars(first, last, out);
    pos += static_cast<std::size_t>(digits);
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Fractions of a second after the dot, as a duration; at least one digit.
bool ReadFraction(std::string_view text, std::size_t& pos, Clock::duration& out)
{
    std::int64_t nanos = 0;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (digits < 9) {
            nanos = nanos * 10 + (text[pos] - '0');
            ++digits;
        }
        ++pos;
    }
    if (digits == 0)
        return false;
    for (int d = digits; d < 9; ++d)
        nanos *= 10;
    out = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanos));
    return true;
}

// "Z", "+HH:MM", "+HHMM" or "+HH" -> offset east of UTC in seconds.
bool ReadZone(std::string_view text, std::size_t& pos, long& offsetSeconds)
{
    if (Expect(text, pos, 'Z'))
        return true;
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-'))
        return false;
    const int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int hours = 0, minutes = 0;
    if (!ReadNumber(text, pos, 2, hours))
        return false;
    if (pos < text.size()) {
        Expect(text, pos, ':');
        if (!ReadNumber(text, pos, 2, minutes))
            return false;
    }
    if (hours > 23 || minutes > 59)
        return false;
    offsetSeconds = sign * (hours * 3600L + minutes * 60L);
    return true;
}

} // namespace

Clock::time_point SystemWallClock::Now() const
{
    return Clock::now();
}

FakeWallClock::FakeWallClock(Clock::time_point start)
    : mNow(start)
{
}

Clock::time_point FakeWallClock::Now() const
{
    std::lock_guard lock(mMutex);
    return mNow;
}

void FakeWallClock::Set(Clock::time_point t)
{
    std::lock_guard lock(mMutex);
    mNow = t;
}

void FakeWallClock::Advance(double seconds)
{
    if (std::isnan(seconds))
        return;
    std::lock_guard lock(mMutex);
    // In ticks as a double first: a step past either end of the clock stops there instead of wrapping.
    const double ticks = static_cast<double>(mNow.time_since_epoch().count())
        + seconds * static_cast<double>(Clock::period::den) / static_cast<double>(Clock::period::num);
    constexpr auto kMax = Clock::duration::max().count();
    constexpr auto kMin = Clock::duration::min().count();
    // A millisecond of margin covers the rounding of the double sum near the ends.
    constexpr double kMargin = 1e6;
    if (ticks >= static_cast<double>(kMax) - kMargin)
        mNow = Clock::time_point(Clock::duration(kMax));
    else if (ticks <= static_cast<double>(kMin) + kMargin)
        mNow = Clock::time_point(Clock::duration(kMin));
    else
        mNow += std::chrono::round<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::optional<Clock::time_point> ParseLocalDateTime(std::string_view text)
{
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, month)
        || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;

    Clock::duration fraction{};
    bool hasZone = false;
    long offsetSeconds = 0;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ')
            return std::nullopt;
        ++pos;
        if (!ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minute))
            return std::nullopt;
        if (Expect(text, pos, ':')) {
            if (!ReadNumber(text, pos, 2, second))
                return std::nullopt;
            if (Expect(text, pos, '.') && !ReadFraction(text, pos, fraction))
                return std::nullopt;
        }
        if (pos < text.size()) {
            if (!ReadZone(text, pos, offsetSeconds))
                return std::nullopt;
            hasZone = true;
        }
    }
    if (pos != text.size() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    std::time_t seconds = 0;
    if (hasZone) {
        // An explicit zone names one instant, whatever the device's zone is.
        seconds = timegm(&tm) - offsetSeconds;
    } else {
        // A local time that a daylight-saving jump skips comes out shifted by the jump, as the device
        // would show it; mktime's -1 is also a valid instant (one second before 1970), so no check.
        seconds = std::mktime(&tm);
    }
    if (seconds > kLatestSecond || seconds < kEarliestSecond)
        return std::nullopt;   // the clock cannot hold it
    return Clock::from_time_t(seconds) + fraction;
}

std::string FormatLocalDateTime(Clock::time_point t)
{
    // In seconds straight away: turning the floor back into ticks overflows at the clock's start.
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
    std::tm tm{};
    if (localtime_r(&seconds, &tm) == nullptr)
        return {};
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
    return std::string(buffer, n);
}

} // namespace engine
