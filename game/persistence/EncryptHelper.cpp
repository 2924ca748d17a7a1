/*
 * Encrypts text with AES-256-CBC into Base64, reverses that, and hashes keys with MD5. Key and
 * vector sit in one settings object for the whole process, while each thread has its own OpenSSL
 * contexts and compares generation numbers to notice that Configure has replaced the settings.
 * OpenSSL's padding is switched off, so texts are filled up with NULs before encryption and
 * trailing NULs are cut after decryption. Encrypting and hashing throw when OpenSSL fails;
 * decrypting returns none.
 */
#include "game/persistence/EncryptHelper.h"

#include "game/foundation/TextCodec.h"
#include "game/persistence/Base64.h"
#include "game/persistence/EncryptExt.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Vornhal {

namespace {

constexpr size_t kBlockSize = 16;
constexpr size_t kKeySize = 32;

struct CipherSettings {
    std::array<uint8_t, kKeySize> key{};
    std::array<uint8_t, kBlockSize> iv{};
    // Bumped by every Configure, so that each thread's contexts take the new key.
    uint64_t generation = 0;
};

std::optional<CipherSettings> ParseSettings(std::string_view key, std::string_view iv)
{
    // The two come in different forms: the key as 32 raw characters, the vector as Base64 that
    // must decode to 16 bytes.
    const auto ivBytes = Base64::Decode(iv);
    if (key.size() != kKeySize || !ivBytes || ivBytes->size() != kBlockSize) {
        return std::nullopt;
    }
    CipherSettings settings;
    std::memcpy(settings.key.data(), key.data(), kKeySize);
    std::memcpy(settings.iv.data(), ivBytes->data(), kBlockSize);
    return settings;
}

CipherSettings& Settings()
{
    // The result is dereferenced without a test, so the default key and vector must satisfy
    // ParseSettings.
    static CipherSettings settings = *ParseSettings(EncryptHelper::DEFAULT_KEY, EncryptHelper::DEFAULT_IV);
    return settings;
}

// Fetched once: OpenSSL 3 would otherwise look the algorithm up again on every init.
const EVP_CIPHER* Aes256Cbc()
{
    // A failed fetch stays null for the life of the process; Init tests for it.
    static const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
        EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr), &EVP_CIPHER_free);
    return cipher.get();
}

const EVP_MD* Md5()
{
    // Null when no loaded OpenSSL provider offers MD5; GetHash tests for that before use.
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(EVP_MD_fetch(nullptr, "MD5", nullptr),
                                                                    &EVP_MD_free);
    return md.get();
}

// One thread's reusable contexts. The key schedule is set up once per key; each value only
// resets the vector.
class CipherContexts {
public:
    CipherContexts() : mEncrypt(EVP_CIPHER_CTX_new()), mDecrypt(EVP_CIPHER_CTX_new()), mDigest(EVP_MD_CTX_new())
    {
    }
    ~CipherContexts()
    {
        EVP_CIPHER_CTX_free(mEncrypt);
        EVP_CIPHER_CTX_free(mDecrypt);
        EVP_MD_CTX_free(mDigest);
    }
    // A copy would free the same contexts a second time.
    CipherContexts(const CipherContexts&) = delete;
    CipherContexts& operator=(const CipherContexts&) = delete;

    // The context ready for a new value, or null when OpenSSL fails.
    EVP_CIPHER_CTX* Cipher(bool encrypt)
    {
        const CipherSettings& settings = Settings();
        // Both generations start at 0, so the numbers alone would let a new thread pass unkeyed;
        // mKeyed forces its first setup and a retry after a failure.
        if (mGeneration != settings.generation || !mKeyed) {
            // Both directions are keyed together, so that one generation number covers the pair.
            mKeyed = Init(mEncrypt, 1, settings.key.data(), settings.iv.data()) &&
                     Init(mDecrypt, 0, settings.key.data(), settings.iv.data());
            mGeneration = settings.generation;
            if (!mKeyed) {
                return nullptr;
            }
        }
        EVP_CIPHER_CTX* context = encrypt ? mEncrypt : mDecrypt;
        // A null key keeps the key schedule and resets only the vector. Without this, CBC would
        // chain the new value to the last block of the previous one.
        if (!Init(context, encrypt ? 1 : 0, nullptr, settings.iv.data())) {
            // The next call then sets up both contexts from the start.
            mKeyed = false;
            return nullptr;
        }
        return context;
    }

    EVP_MD_CTX* Digest() { return mDigest; }

private:
    static bool Init(EVP_CIPHER_CTX* context, int encrypt, const uint8_t* key, const uint8_t* iv)
    {
        // The cipher goes along only with a key; on a vector reset, null keeps the one the context
        // already has.
        const EVP_CIPHER* cipher = key ? Aes256Cbc() : nullptr;
        if (!context || (key != nullptr && !cipher)) {
            return false;
        }
        // With padding off, OpenSSL takes whole blocks only and fails at the end on a remainder.
        return EVP_CipherInit_ex2(context, cipher, key, iv, encrypt, nullptr) == 1 &&
               EVP_CIPHER_CTX_set_padding(context, 0) == 1;
    }

    EVP_CIPHER_CTX* mEncrypt;
    EVP_CIPHER_CTX* mDecrypt;
    EVP_MD_CTX* mDigest;
    uint64_t mGeneration = 0;
    bool mKeyed = false;
};

CipherContexts& Contexts()
{
    // Built at a thread's first use and freed when the thread ends, so two threads never work on
    // the same context.
    thread_local CipherContexts contexts;
    return contexts;
}

// Runs the whole of `input` (a multiple of the block size) through a prepared context.
bool RunBlocks(EVP_CIPHER_CTX* context, const std::vector<uint8_t>& input, std::vector<uint8_t>& output)
{
    // One block of room beyond the input, as EVP_CipherUpdate may ask for; the resize below trims
    // it.
    output.resize(input.size() + kBlockSize);
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(context, output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context, output.data() + written, &tail) != 1) {
        return false;
    }
    output.resize(static_cast<size_t>(written + tail));
    // Without padding the output is as long as the input; any other length counts as failure.
    return output.size() == input.size();
}

} // namespace

bool EncryptHelper::Configure(std::string_view key, std::string_view iv, std::string_view encodeKey)
{
    auto settings = ParseSettings(key, iv);
    // Checked before anything is changed, so a refused call leaves the old key, vector and
    // scrambling key in force.
    if (!settings || encodeKey.empty()) {
        return false;
    }
    // ParseSettings returns generation 0. Counting on from the current settings, before they are
    // overwritten, makes the number differ from the one the threads have stored.
    settings->generation = Settings().generation + 1;
    Settings() = *settings;
    EncryptExt::SetEncodeKey(encodeKey);
    return true;
}

std::string EncryptHelper::GetHash(std::string_view key)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_MD_CTX* context = Contexts().Digest();
    const bool hashed = context && Md5() && EVP_DigestInit_ex2(context, Md5(), nullptr) == 1 &&
                        EVP_DigestUpdate(context, key.data(), key.size()) == 1 &&
                        EVP_DigestFinal_ex(context, digest.data(), &size) == 1;
    if (!hashed) {
        throw std::runtime_error("MD5 is not available");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: byte 0x3F becomes "3f". MD5's 16 bytes give 32 characters.
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0F];
    }
    return hex;
}

std::string EncryptHelper::Encrypt(std::string_view rawString)
{
    // Empty text stays empty, and Decrypt likewise turns it back without using the cipher.
    if (rawString.empty()) {
        return {};
    }
    // Zero padding: a text that fills its last block exactly gets no extra block.
    std::vector<uint8_t> plain((rawString.size() + kBlockSize - 1) / kBlockSize * kBlockSize, 0);
    // A 17-byte text has (17 + 15) / 16 * 16 = 32 bytes here, so 15 NULs remain after the copy.
    std::memcpy(plain.data(), rawString.data(), rawString.size());
    std::vector<uint8_t> cipherText;
    EVP_CIPHER_CTX* context = Contexts().Cipher(true);
    if (!context || !RunBlocks(context, plain, cipherText)) {
        throw std::runtime_error("AES-256-CBC is not available");
    }
    return Base64::Encode(cipherText);
}

std::optional<std::string> EncryptHelper::Decrypt(std::string_view encString)
{
    const auto cipherText = Base64::Decode(encString);
    if (!cipherText || cipherText->size() % kBlockSize != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> plain;
    if (!cipherText->empty()) {
        EVP_CIPHER_CTX* context = Contexts().Cipher(false);
        if (!context || !RunBlocks(context, *cipherText, plain)) {
            return std::nullopt;
        }
    }
    std::string text(plain.begin(), plain.end());
    // Zero padding cannot tell its NULs from the text's own: all trailing NULs go.
    const auto last = text.find_last_not_of('\0');
    // A text of nothing but NULs becomes empty.
    text.resize(last == std::string::npos ? 0 : last + 1);
    // Without padding to check, decryption under another key also runs through; this test can
    // reject the resulting bytes when they are not valid UTF-8.
    if (!TextCodec::IsValidUtf8(text)) {
        return std::nullopt;
    }
    return text;
}

} // namespace Vornhal
