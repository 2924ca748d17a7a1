#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vornhal {

// Byte forms a text can be turned into. Texts in the game are UTF-8 std::strings.
enum class TextEncoding {
    Utf8,
    Utf16LE,
};

// UTF-8 stepping and conversion to and from other byte forms.
class TextCodec {
public:
    TextCodec() = delete;

    // One character read from a UTF-8 text.
    struct Character {
        char32_t codePoint; // U+FFFD for a malformed byte
        size_t length;      // bytes taken, at least 1
        bool valid;
    };

    // Reads the character starting at byte `pos` (pos < text.size()). A malformed sequence
    // yields one invalid character of length 1, so a walk over any bytes always ends.
    static Character Next(std::string_view text, size_t pos);

    static bool IsValidUtf8(std::string_view text);

    // Appends the UTF-8 form of a code point; an unencodable one appends U+FFFD.
    static void Append(std::string& text, char32_t codePoint);

    // The text's bytes in the encoding; malformed UTF-8 input becomes U+FFFD.
    static std::vector<uint8_t> Encode(std::string_view text, TextEncoding encoding);

    // Bytes in the encoding back to UTF-8; malformed input becomes U+FFFD.
    static std::string Decode(std::span<const uint8_t> bytes, TextEncoding encoding);
};

} // namespace Vornhal
