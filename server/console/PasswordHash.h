#pragma once

#include <string>
#include <string_view>

namespace parkfuse::server {

// The console password, kept only as a salted PBKDF2-HMAC-SHA256 hash:
// "pbkdf2-sha256$ITERATIONS$SALT$HASH" with the salt and the hash in hex.
class PasswordHash {
public:
    static constexpr int kIterations = 100'000;

    static std::string Make(std::string_view password, int iterations = kIterations);
    // False for a wrong password and for a stored text of any other form.
    static bool Verify(std::string_view password, std::string_view stored);
};

} // namespace parkfuse::server
