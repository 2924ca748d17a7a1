#pragma once

#include <string>
#include <string_view>

namespace parkfuse::net {

class Sha1 {
public:
    // SHA-1 digest of the bytes as 40 lowercase hexadecimal digits.
    static std::string Hex(std::string_view data);
};

} // namespace parkfuse::net
