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

// Shortest text that reads back as the same value.
template <typename T>
std::string FormatNumber(T value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace engine
