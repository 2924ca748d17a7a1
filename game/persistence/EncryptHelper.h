#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vornhal {

// Key hashing and value cipher of the local store: keys become the lowercase hex MD5 of their
// name, values the Base64 text of their AES-256-CBC cipher text (zero padding, one fixed vector,
// so equal values give equal stored text).
//
// The OpenSSL contexts are made once per thread and reused for every value.
class EncryptHelper {
public:
    EncryptHelper() = delete;

    // The built-in settings; stored data of every existing installation is readable with them.
    static constexpr std::string_view DEFAULT_KEY = "QmVhY2hTYW5kUGViYmxlV2F2ZUNyZXN0";
    static constexpr std::string_view DEFAULT_IV = "Lq7WnB2xVt0sKd5HcY3pEg==";

    // Replaces the cipher key (text of exactly 32 bytes, used as the 256-bit key), the vector
    // (Base64 of exactly 16 bytes) and the file scrambler's key of EncryptExt (not empty).
    // Returns false and changes nothing when one of them is malformed. Call at start-up, before
    // any value is read or written: another key makes every stored value unreadable. Not safe
    // against encryption running on another thread at the same time.
    static bool Configure(std::string_view key, std::string_view iv, std::string_view encodeKey);

    // 32 lowercase hex digits of the MD5 of the text's bytes.
    static std::string GetHash(std::string_view key);

    // Base64 of the cipher text of the text's bytes padded with zeros to whole 16-byte blocks;
    // the empty text for the empty text. Throws std::runtime_error only when the crypto library
    // itself cannot run AES (a broken installation).
    static std::string Encrypt(std::string_view rawString);

    // The plain text, with every trailing NUL removed. None when the text is not Base64, is not
    // a whole number of blocks, or does not decrypt to UTF-8 (a wrong key or damaged data); the
    // caller then falls back to its default.
    static std::optional<std::string> Decrypt(std::string_view encString);
};

} // namespace Vornhal
