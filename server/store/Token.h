#pragma once

#include <string>

namespace parkfuse::server {

// Random identifiers from the operating system's cryptographic generator.
class Token {
public:
    // 128 random bits as 32 lowercase hex digits: account ids that cannot be guessed.
    static std::string UserId();
    // 8 characters from an alphabet without look-alikes (no 0/O, 1/I/L), for people to type.
    static std::string InviteCode();
};

} // namespace parkfuse::server
