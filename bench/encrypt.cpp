// Cost of storing one value in the local store: the key's MD5 and the value's AES-256-CBC and
// Base64, with the contexts reused as the store does, and, for comparison, with contexts made
// for every value.
#include "game/persistence/EncryptHelper.h"

#include "game/persistence/Base64.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using Vornhal::Base64;
using Vornhal::EncryptHelper;

namespace {

const std::string kValue(100, 'v');
const std::string kKey = "PurchaseRecords";

void EncryptOneValue(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncryptHelper::GetHash(kKey));
        benchmark::DoNotOptimize(EncryptHelper::Encrypt(kValue));
    }
}
BENCHMARK(EncryptOneValue);

void DecryptOneValue(benchmark::State& state)
{
    const std::string stored = EncryptHelper::Encrypt(kValue);
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncryptHelper::GetHash(kKey));
        benchmark::DoNotOptimize(EncryptHelper::Decrypt(stored));
    }
}
BENCHMARK(DecryptOneValue);

// The same work with every context and algorithm made anew, as a baseline.
void EncryptOneValueFreshContexts(benchmark::State& state)
{
    const auto iv = *Base64::Decode(EncryptHelper::DEFAULT_IV);
    const auto* key = reinterpret_cast<const unsigned char*>(EncryptHelper::DEFAULT_KEY.data());
    for (auto _ : state) {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int size = 0;
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        EVP_DigestInit_ex(md, EVP_md5(), nullptr);
        EVP_DigestUpdate(md, kKey.data(), kKey.size());
        EVP_DigestFinal_ex(md, digest.data(), &size);
        EVP_MD_CTX_free(md);

        std::vector<unsigned char> plain((kValue.size() + 15) / 16 * 16, 0);
        std::memcpy(plain.data(), kValue.data(), kValue.size());
        std::vector<unsigned char> out(plain.size() + 16);
        int written = 0;
        int tail = 0;
        EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr, key, iv.data());
        EVP_CIPHER_CTX_set_padding(cipher, 0);
        EVP_EncryptUpdate(cipher, out.data(), &written, plain.data(), static_cast<int>(plain.size()));
        EVP_EncryptFinal_ex(cipher, out.data() + written, &tail);
        EVP_CIPHER_CTX_free(cipher);
        out.resize(static_cast<size_t>(written + tail));
        benchmark::DoNotOptimize(Base64::Encode(out));
        benchmark::DoNotOptimize(digest);
    }
}
BENCHMARK(EncryptOneValueFreshContexts);

} // namespace

BENCHMARK_MAIN();
