// The store's value decoder on any stored text, and the cipher's round trip on any value.
#include "game/foundation/TextCodec.h"
#include "game/persistence/EncryptHelper.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Whatever a damaged store holds: a value or nothing, never a crash.
    if (const auto plain = Vornhal::EncryptHelper::Decrypt(input); plain && !Vornhal::TextCodec::IsValidUtf8(*plain))
        std::abort();

    // Every value the game writes (UTF-8, no trailing NUL) reads back unchanged.
    if (Vornhal::TextCodec::IsValidUtf8(input) && (input.empty() || input.back() != '\0')) {
        const auto back = Vornhal::EncryptHelper::Decrypt(Vornhal::EncryptHelper::Encrypt(input));
        if (!back || *back != input)
            std::abort();
    }
    return 0;
}
