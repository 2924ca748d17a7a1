#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace parkfuse::net {

// The idempotency key of a state-changing request, sent inside its signed query: the
// install's id (32 lowercase hex digits, 128 random bits) and the request's sequence number
// of that install, joined by "-" ("3f9c...e1-17"). The backend keeps each key once per
// account, so a resend counts once however it is stamped and whichever process takes it.
class IdempotencyKey {
public:
    static constexpr std::string_view kParam = "idempotencyKey";
    static constexpr std::size_t kMaxLength = 64;

    // A fresh install id from the system's random source.
    static std::string NewInstallId();
    static bool IsInstallId(std::string_view id);
    static std::string Make(std::string_view installId, std::int64_t sequence);
    // What the backend accepts as a key: 1 to 64 letters, digits, "-", "_", "." or ":".
    static bool IsWellFormed(std::string_view key);
};

} // namespace parkfuse::net
