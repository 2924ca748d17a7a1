/*
 * Hashes through the shared DigestHex, which throws if the digest fails.
 */
#include "engine/net/Sha256.h"

#include "engine/net/DigestHex.h"

namespace parkfuse::net {

std::string Sha256::Hex(std::string_view data)
{
    return DigestHex(data, EVP_sha256());
}

} // namespace parkfuse::net
