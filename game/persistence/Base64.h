#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vornhal {

// Standard Base64 with padding, no line breaks.
class Base64 {
public:
    Base64() = delete;

    static std::string Encode(std::span<const uint8_t> bytes);

    // None unless the text is strict Base64: a multiple of four characters of the standard
    // alphabet, with "=" only as the last one or two.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

} // namespace Vornhal
