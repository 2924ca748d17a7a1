/*
 * Draws, displays and reads back recovery codes, with one alphabet behind both drawing and
 * reading. Generate yields the plain form, Format adds dashes to it, and Normalize brings typed
 * text back to it.
 */
#include "engine/net/RecoveryCode.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace parkfuse::net {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The symbol a typed character stands for; 0 for one that is no symbol.
char Symbol(char c)
{
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    if (c == 'O') {
        return '0';
    }
    if (c == 'I' || c == 'L') {
        return '1';
    }
    return kAlphabet.find(c) != std::string_view::npos ? c : 0;
}

} // namespace

std::string RecoveryCode::Generate()
{
    // 32 symbols: five bits of each byte, every symbol equally likely.
    unsigned char bytes[kLength];
    if (RAND_bytes(bytes, static_cast<int>(kLength)) != 1) {
        throw std::runtime_error("no random bytes for a recovery code");
    }
    std::string code;
    code.reserve(kLength);
    for (const unsigned char byte : bytes) {
        code += kAlphabet[byte & 0x1F];
    }
    return code;
}

std::optional<std::string> RecoveryCode::Normalize(std::string_view typed)
{
    // Bounds the work before the loop; the exact length can be checked only once the separators
    // are dropped.
    if (typed.size() > kMaxTyped) {
        return std::nullopt;
    }
    std::string plain;
    for (const char c : typed) {
        if (c == ' ' || c == '-' || c == '\t') {
            continue;
        }
        const char symbol = Symbol(c);
        if (symbol == 0) {
            return std::nullopt;
        }
        plain += symbol;
    }
    if (plain.size() != kLength) {
        return std::nullopt;
    }
    return plain;
}

std::string RecoveryCode::Format(std::string_view plain)
{
    std::string text;
    for (std::size_t i = 0; i < plain.size(); i += kGroup) {
        if (i > 0) {
            text += '-';
        }
        // substr stops at the end of the text, so a length not divisible by four just leaves a
        // shorter last group.
        text += plain.substr(i, kGroup);
    }
    return text;
}

} // namespace parkfuse::net
