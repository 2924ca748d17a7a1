#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vornhal {

// A local calendar date and time of day to the millisecond, with no time zone attached: what the
// device's wall shows. Game dates (login days, sign-in, work shifts, ad records) are these values.
// Stored internally as milliseconds since the civil date 1970-01-01 00:00:00.
class DateTime {
public:
    DateTime() = default;

    // Fields are normalised (month 13 becomes January of the next year, and so on).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    static DateTime FromCivilMilliseconds(int64_t ms) { return DateTime(ms); }
    // The local date-time of an instant, in the device's time zone as it is at that instant.
    static DateTime FromInstant(std::chrono::system_clock::time_point instant);

    // "2026-12-24 10:00:00"; whole seconds. Parse reads this form back, also with a "T" between
    // date and time, without seconds, or with a fraction of a second; none on anything else.
    std::string ToText() const;
    static std::optional<DateTime> Parse(std::string_view text);

    int Year() const;
    int Month() const;   // 1..12
    int Day() const;     // day of the month, 1..31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;

    int64_t CivilMilliseconds() const { return mMs; }
    DateTime AddMilliseconds(int64_t ms) const { return DateTime(mMs + ms); }
    DateTime AddSeconds(double seconds) const;
    // this - other, in seconds and in (fractional) days.
    double SecondsSince(DateTime other) const { return static_cast<double>(mMs - other.mMs) / 1000.0; }
    double DaysSince(DateTime other) const { return SecondsSince(other) / 86400.0; }

    friend auto operator<=>(DateTime, DateTime) = default;

private:
    explicit DateTime(int64_t ms) : mMs(ms) {}
    struct Fields {
        int year, month, day, hour, minute, second, millisecond;
    };
    Fields Split() const;

    int64_t mMs = 0;
};

} // namespace Vornhal
