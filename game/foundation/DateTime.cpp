/*
 * Converts between calendar fields, text and a single count of milliseconds from 1970-01-01 00:00.
 * FromCivil folds fields into the count and Split takes them apart again; the getters, ToText and
 * the day check in Parse rely on this pair. The count carries no time zone: FromInstant stores the
 * local clock reading.
 */
#include "game/foundation/DateTime.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Vornhal {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March, which puts the leap day at the very end, so one formula covers
    // the month lengths. January 2024 becomes month 10 of 2023.
    y -= m <= 2 ? 1 : 0;
    // An era is 400 years or 146097 days, after which the calendar repeats. Subtracting 399 makes
    // the division round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: adding 719468 moves day 0 from 1970-01-01 back to 0000-03-01, the
// start of an era.
void CivilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last day of an era, 146096, gives 145999
    // / 365 = 399, where a plain division would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    // Integer division in C++ rounds towards zero; this rounds down. A count of −1 ms thus falls
    // on day −1 with 86399999 ms left, which is 23:59:59.999 on 31 December 1969.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Two or four digits at a fixed place of an already checked text.
int Field(std::string_view text, std::size_t pos, std::size_t count)
{
    int value = 0;
    std::from_chars(text.data() + pos, text.data() + pos + count, value);
    return value;
}

// '#' stands for a digit, ' ' for a blank or a "T"; anything else for itself.
bool Matches(std::string_view text, std::string_view pattern)
{
    // Only the start of the text is compared, so a longer text also passes; Parse checks for
    // leftovers itself.
    if (text.size() < pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = text[i];
        const char p = pattern[i];
        const bool ok = p == '#' ? (c >= '0' && c <= '9') : p == ' ' ? (c == ' ' || c == 'T') : c == p;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    // Normalise the month first so that DaysFromCivil sees 1..12.
    const int64_t months = static_cast<int64_t>(year) * 12 + (month - 1);
    // Month 14 of 2023 becomes month 2 of 2024, and month 0 becomes December of the year before.
    const int64_t y = FloorDiv(months, 12);
    const int64_t m = months - y * 12 + 1;
    // Days are added to the first of the month, so a day past its end runs into the next one.
    const int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
    const int64_t ms = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return DateTime(days * kMsPerDay + ms);
}

DateTime DateTime::FromInstant(std::chrono::system_clock::time_point instant)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
    // Rounding down keeps the leftover milliseconds within 0 to 999 before 1970 too: −1500 ms
    // gives second −2 and 500 ms.
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(ms, 1000));
    std::tm local{};
    localtime_r(&seconds, &local);
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec, static_cast<int>(ms - static_cast<int64_t>(seconds) * 1000));
}

DateTime::Fields DateTime::Split() const
{
    Fields f{};
    const int64_t days = FloorDiv(mMs, kMsPerDay);
    int64_t rest = mMs - days * kMsPerDay;
    CivilFromDays(days, f.year, f.month, f.day);
    f.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    f.second = static_cast<int>(rest % 60);
    rest /= 60;
    f.minute = static_cast<int>(rest % 60);
    f.hour = static_cast<int>(rest / 60);
    return f;
}

int DateTime::Year() const { return Split().year; }
int DateTime::Month() const { return Split().month; }
int DateTime::Day() const { return Split().day; }
int DateTime::Hour() const { return Split().hour; }
int DateTime::Minute() const { return Split().minute; }
int DateTime::Second() const { return Split().second; }
int DateTime::Millisecond() const { return Split().millisecond; }

DateTime DateTime::AddSeconds(double seconds) const
{
    // Rounds to the nearest millisecond, so 0.0006 s adds 1 ms; negative seconds move back in
    // time.
    return DateTime(mMs + static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

// Milliseconds are dropped, so a value read back through Parse is cut to the whole second.
std::string DateTime::ToText() const
{
    const Fields f = Split();
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return buffer;
}

std::optional<DateTime> DateTime::Parse(std::string_view text)
{
    if (!Matches(text, "####-##-## ##:##"))
        return std::nullopt;
    const int year = Field(text, 0, 4), month = Field(text, 5, 2), day = Field(text, 8, 2);
    const int hour = Field(text, 11, 2), minute = Field(text, 14, 2);
    int second = 0, millisecond = 0;
    std::size_t pos = 16;
    // Seconds are optional, and a fraction is accepted only after them.
    if (Matches(text.substr(pos), ":##")) {
        second = Field(text, pos + 1, 2);
        pos += 3;
        if (pos < text.size() && text[pos] == '.') {
            // Up to three fraction digits count; further ones are read and dropped.
            const std::size_t start = ++pos;
            // The scale runs 100, 10, 1, then 0: ".25" gives 250 and ".1239" gives 123.
            for (int scale = 100; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, scale /= 10)
                millisecond += (text[pos] - '0') * scale;
            if (pos == start)
                return std::nullopt;
        }
    }
    // The month must be checked here, because FromCivil would turn month 13 into January and the
    // day check below would not notice. Negative values can't occur, as the pattern admits only
    // digits.
    if (pos != text.size() || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const DateTime date = FromCivil(year, month, day, hour, minute, second, millisecond);
    if (day < 1 || date.Day() != day) // 31 April would have become 1 May
        return std::nullopt;
    return date;
}

} // namespace Vornhal
