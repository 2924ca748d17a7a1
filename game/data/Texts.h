#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace Vornhal {

// The words the player reads, from the text table in the player's language; the key itself
// (the design's own text) when the table lacks it.
std::string Tr(std::string_view key);

// Tr(key) with its {0}, {1}, ... filled; a translation that is not a valid format falls back
// to the key's own.
std::string TrFormatArgs(std::string_view key, fmt::format_args args);

template <class... Args>
std::string TrFormat(std::string_view key, const Args&... args)
{
    return TrFormatArgs(key, fmt::make_format_args(args...));
}

} // namespace Vornhal
