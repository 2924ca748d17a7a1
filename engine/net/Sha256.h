#pragma once

#include <string>
#include <string_view>

namespace parkfuse::net {

class Sha256 {
public:
    // SHA-256 digest of the bytes as 64 lowercase hexadecimal digits.
    static std::string Hex(std::string_view data);
};

} // namespace parkfuse::net
