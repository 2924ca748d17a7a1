#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vornhal {

// Reads and writes text files, scrambling those without an extension or with one listed in
// EncodeExt by XOR with a repeating key. Nothing in the game calls it at present.
class EncryptExt {
public:
    EncryptExt() = delete;

    static constexpr std::string_view DEFAULT_ENCODE_KEY = "~qT5930xd~";
    // Extensions (without the dot) of scrambled files.
    static constexpr std::array<std::string_view, 1> EncodeExt = {"bin"};

    // The scrambler's key; DEFAULT_ENCODE_KEY until set. An empty key is refused (false).
    static const std::string& EncodeKey();
    static bool SetEncodeKey(std::string_view key);

    // Replaces the file's content with the text's bytes (scrambled if the extension says so).
    // The new content is written beside the file and renamed over it, so a kill during the write
    // leaves the old content or the new, never a torn file. False when the file cannot be written.
    static bool WriteToFile(std::string_view data, const std::filesystem::path& path);

    // The file's text, unscrambled if the extension says so; a missing file is created empty and
    // reads as the empty text. None when the file cannot be read or created.
    static std::optional<std::string> ReadFromFile(const std::filesystem::path& path);

    // Whether the file at this path is stored scrambled.
    static bool IsScrambled(const std::filesystem::path& path);

private:
    static void Scramble(std::string& bytes);
};

} // namespace Vornhal
