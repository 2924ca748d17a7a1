#include "engine/net/Sha1.h"

#include "engine/net/DigestHex.h"

#include <stdexcept>

namespace parkfuse::net {

std::string DigestHex(std::string_view data, const EVP_MD* kind)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, kind, nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

std::string Sha1::Hex(std::string_view data)
{
    return DigestHex(data, EVP_sha1());
}

} // namespace parkfuse::net
