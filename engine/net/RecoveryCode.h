#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::net {

// The code that moves an account to a new computer: 24 characters of Crockford's base-32
// alphabet (digits and capitals without I, L, O and U), shown in six groups of four
// ("K7QM-2XZD-9FHT-PW4R-B6NC-A3EE"). Its first 8 characters (40 bits) name the code's row and
// are stored as they are; the other 16 (80 bits) are the secret, which the backend keeps only
// as a salted slow hash.
class RecoveryCode {
public:
    static constexpr std::size_t kLength = 24;
    static constexpr std::size_t kSelectorLength = 8;
    static constexpr std::size_t kGroup = 4;
    // The longest text a player may type for one (groups, separators and spaces).
    static constexpr std::size_t kMaxTyped = 64;

    // A fresh code in its plain form (24 characters, no dashes), from the system's random source.
    static std::string Generate();
    // The plain form of a code as a player types it: any case, spaces and dashes anywhere, O read
    // as 0 and I or L as 1. None when anything else is in it or its length is not 24.
    static std::optional<std::string> Normalize(std::string_view typed);
    // The plain form in groups of four joined by "-".
    static std::string Format(std::string_view plain);
    static std::string_view Selector(std::string_view plain) { return plain.substr(0, kSelectorLength); }
    static std::string_view Secret(std::string_view plain) { return plain.substr(kSelectorLength); }
};

} // namespace parkfuse::net
