#pragma once

#include <openssl/evp.h>

#include <string>
#include <string_view>

namespace parkfuse::net {

// The digest of the bytes under `kind` as lowercase hexadecimal digits.
std::string DigestHex(std::string_view data, const EVP_MD* kind);

} // namespace parkfuse::net
