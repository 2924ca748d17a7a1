#include "server/store/Token.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <string_view>

namespace parkfuse::server {
namespace {

template <size_t N>
std::array<unsigned char, N> RandomBytes()
{
    std::array<unsigned char, N> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(N)) != 1) {
        throw std::runtime_error("no random bytes available");
    }
    return bytes;
}

} // namespace

std::string Token::UserId()
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char byte : RandomBytes<16>()) {
        id += kHex[byte >> 4];
        id += kHex[byte & 0x0F];
    }
    return id;
}

std::string Token::InviteCode()
{
    static constexpr std::string_view kAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    // Bytes at or above the largest multiple of the alphabet's size are drawn again,
    // so that every symbol is equally likely.
    constexpr unsigned kLimit = 256 - 256 % kAlphabet.size();
    std::string code;
    while (code.size() < 8) {
        for (unsigned char byte : RandomBytes<16>()) {
            if (byte < kLimit && code.size() < 8) {
                code += kAlphabet[byte % kAlphabet.size()];
            }
        }
    }
    return code;
}

} // namespace parkfuse::server
