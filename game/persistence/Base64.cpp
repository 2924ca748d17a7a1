/*
 * Converts bytes to Base64 and back through OpenSSL's block functions, adding the size arithmetic
 * and strict checks around them.
 */
#include "game/persistence/Base64.h"

#include <openssl/evp.h>

namespace Vornhal {

namespace {

bool IsAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes)
{
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 5 bytes need 8 + 1. The resize below cuts the NUL off.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text)
{
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    // OpenSSL's decoder skips blanks and counts padding as data; check the form here first.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (size_t i = 0; i + padding < text.size(); ++i) {
        if (!IsAlphabet(text[i])) {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::vector<uint8_t>{};
    }
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0 || static_cast<size_t>(decoded) != bytes.size()) {
        return std::nullopt;
    }
    // Each "=" came out as a zero byte at the end: "TQ==" decodes to 3 bytes, of which 3 - 2 = 1
    // is data.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

} // namespace Vornhal
