/*
 * Converts colours between text and four 8-bit channels; parsing takes either digit case, and
 * printing emits upper-case hex that parses back to the same value.
 */
#include "engine/scene/Color.h"

#include <cstdio>

namespace engine {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Color> Color::Parse(std::string_view text)
{
    if (text.size() != 7 && text.size() != 9)
        return std::nullopt;
    if (text[0] != '#')
        return std::nullopt;
    std::uint8_t parts[4] = {0, 0, 0, 255};
    // i steps over the digit pairs after the '#': in "#FF8000", i = 2 reads '8' and '0' and stores
    // 128 in parts[1]. With no alpha pair, parts[3] keeps its 255.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        parts[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::string Color::ToString() const
{
    // Nine characters at most, plus the terminating null.
    char buf[10];
    if (a == 255)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", r, g, b);
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", r, g, b, a);
    return buf;
}

} // namespace engine
