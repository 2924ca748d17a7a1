/*
 * Turns the console password into a salted PBKDF2-HMAC-SHA256 hash and checks a password against
 * one. The stored text is "pbkdf2-sha256$iterations$salt$hash" with salt and hash in hex, so it
 * holds all that Verify needs to repeat the derivation. Verify returns false for malformed text,
 * while a failed derivation throws.
 */
#include "server/console/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

namespace parkfuse::server {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// Bounds the work that a stored count can demand of one sign-in. Make doesn't test it, so a hash
// made with a larger count would never verify.
constexpr int kMaxIterations = 10'000'000;

std::string ToHex(const unsigned char* bytes, size_t size)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        // High half first: 0xA3 becomes "a3".
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view hex)
{
    if (hex.empty() || hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned value = 0;
        const char* first = hex.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops at the first character that isn't hex, so "1g" parses as 1 without an
        // error; only the test of end refuses it.
        if (error != std::errc() || end != first + 2) {
            return std::nullopt;
        }
        out[i] = static_cast<unsigned char>(value);
    }
    return out;
}

std::array<unsigned char, kHashBytes> Derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations)
{
    std::array<unsigned char, kHashBytes> hash{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
            iterations, EVP_sha256(), static_cast<int>(hash.size()), hash.data())
        != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return hash;
}

// Splits "a$b$c$d" into its four parts.
std::optional<std::array<std::string_view, 4>> Parts(std::string_view text)
{
    std::array<std::string_view, 4> parts;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The last part takes all that is left, so any further '$' ends up in the hash, where
        // FromHex refuses it.
        const size_t end = i + 1 < parts.size() ? text.find('$') : text.size();
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        parts[i] = text.substr(0, end);
        // For the last part end + 1 is one more than the size, which remove_prefix must not be
        // given.
        text.remove_prefix(std::min(text.size(), end + 1));
    }
    return parts;
}

} // namespace

std::string PasswordHash::Make(std::string_view password, int iterations)
{
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        throw std::runtime_error("no random bytes for a salt");
    }
    const auto hash = Derive(password, salt, iterations);
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + ToHex(salt.data(), salt.size()) + "$"
        + ToHex(hash.data(), hash.size());
}

bool PasswordHash::Verify(std::string_view password, std::string_view stored)
{
    const auto parts = Parts(stored);
    if (!parts || (*parts)[0] != kScheme) {
        return false;
    }
    int iterations = 0;
    const std::string_view count = (*parts)[1];
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), iterations);
    const auto salt = FromHex((*parts)[2]);
    const auto expected = FromHex((*parts)[3]);
    // The whole count has to be a number in range, so "1000x" fails. The hash must have its full
    // length, because the comparison below reads kHashBytes from it.
    if (error != std::errc() || end != count.data() + count.size() || iterations < 1 || iterations > kMaxIterations
        || !salt || !expected || expected->size() != kHashBytes) {
        return false;
    }
    const auto hash = Derive(password, *salt, iterations);
    // Takes the same time wherever the first difference lies, which == would not promise.
    return CRYPTO_memcmp(hash.data(), expected->data(), kHashBytes) == 0;
}

} // namespace parkfuse::server
