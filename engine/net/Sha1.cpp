#include "engine/net/Sha1.h"

#include "engine/net/DigestHex.h"

#include <memory>
#include <stdexcept>

namespace parkfuse::net {

std::string DigestHex(std::string_view data, const EVP_MD* kind)
{
    // A context kept per thread: making one per digest costs more than hashing a query.
    thread_local const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (kind == nullptr || context == nullptr || EVP_DigestInit_ex2(context.get(), kind, nullptr) != 1
        || EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1
        || EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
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
    // The method fetched once: with EVP_sha1(), every digest looks the method up again under a
    // lock of the whole library, and costs several times what hashing a query does.
    static EVP_MD* const kSha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    return DigestHex(data, kSha1);
}

} // namespace parkfuse::net
