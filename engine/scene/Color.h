#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// 8-bit RGBA colour; written "#RRGGBB" or "#RRGGBBAA" in templates.
struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    static std::optional<Color> Parse(std::string_view text);
    std::string ToString() const;    // "#RRGGBB", or "#RRGGBBAA" when not opaque
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// 0..1 to a colour byte, clamped and rounded.
constexpr std::uint8_t ToByte(float unit)
{
    const float v = unit < 0.f ? 0.f : unit > 1.f ? 1.f : unit;
    return static_cast<std::uint8_t>(v * 255.f + 0.5f);
}

} // namespace engine
