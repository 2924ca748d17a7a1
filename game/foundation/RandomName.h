#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Vornhal {

// Made-up two-word names for the rolling exchange notice. Some words occur twice in a list,
// which doubles their chance; the lists are kept exactly as they are.
class RandomName {
public:
    RandomName() = delete;

    static const std::array<std::string_view, 511> FIRST_NAMES;
    static const std::array<std::string_view, 512> LAST_NAMES;

    // A first name, a blank and a last name, drawn from the game's random source.
    static std::string Generate();
};

} // namespace Vornhal
