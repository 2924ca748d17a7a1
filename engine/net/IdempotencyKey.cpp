/*
 * Builds request keys from a random install id and a caller's number, and checks the form of ids
 * and keys. No state is kept here, so the caller holds the id and advances the number.
 */
#include "engine/net/IdempotencyKey.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <random>

namespace parkfuse::net {

std::string IdempotencyKey::NewInstallId()
{
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (auto& byte : bytes) {
            byte = static_cast<unsigned char>(device());
        }
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (const unsigned char byte : bytes) {
        // High four bits first: byte 0x3F becomes "3f", so 16 bytes give the 32 digits IsInstallId
        // expects.
        id += kHex[byte >> 4];
        id += kHex[byte & 0x0F];
    }
    return id;
}

bool IdempotencyKey::IsInstallId(std::string_view id)
{
    return id.size() == 32
        && std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string IdempotencyKey::Make(std::string_view installId, std::int64_t sequence)
{
    // An int64 takes at most 20 characters, so a 32-digit id gives at most 53, within kMaxLength.
    return std::string(installId) + "-" + std::to_string(sequence);
}

bool IdempotencyKey::IsWellFormed(std::string_view key)
{
    auto allowed = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_'
            || c == '.' || c == ':';
    };
    return !key.empty() && key.size() <= kMaxLength && std::all_of(key.begin(), key.end(), allowed);
}

} // namespace parkfuse::net
