#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// Locale-independent number text ("C" locale whatever the process locale is).

// The whole text as a number; nullopt when empty, out of range or followed by anything else.
template <typename T>
std::optional<T> ParseNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    T value{};
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// The general form of a fraction: at most `significantDigits` significant digits, plain decimal
// unless the exponent is -5 or less or at least the precision, then the form 1.5E+20 (a sign and
// at least two exponent digits); trailing zeros dropped. 100000 gives "100000", 1e-5 "1E-05".
inline std::string FormatGeneral(double value, int significantDigits)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

// The general form with the precision of the type: 15 digits for a double, 7 for a float.
inline std::string FormatGeneral(double value) { return FormatGeneral(value, 15); }
inline std::string FormatGeneral(float value) { return FormatGeneral(static_cast<double>(value), 7); }

// Shortest text that reads back as the same value.
template <typename T>
std::string FormatNumber(T value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace engine
