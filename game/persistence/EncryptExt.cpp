/*
 * Stores whole files, passing the bytes through a repeating-key XOR when the path calls for it.
 * XOR undoes itself, so reading and writing share one routine, and a file must be read under the
 * key it was written with. That key is shared by the whole process.
 */
#include "game/persistence/EncryptExt.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace Vornhal {

namespace {

std::string& MutableEncodeKey()
{
    static std::string key(EncryptExt::DEFAULT_ENCODE_KEY);
    return key;
}

bool WriteAndSync(const std::filesystem::path& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    // The order matters: fflush hands stdio's buffer to the system, and only then can fsync push
    // it to the disk.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0 &&
                         ::fsync(fileno(file)) == 0;
    // fclose stands first so that the file is closed even when the write failed.
    return std::fclose(file) == 0 && written;
}

} // namespace

const std::string& EncryptExt::EncodeKey()
{
    return MutableEncodeKey();
}

bool EncryptExt::SetEncodeKey(std::string_view key)
{
    if (key.empty()) {
        return false;
    }
    MutableEncodeKey() = key;
    return true;
}

bool EncryptExt::IsScrambled(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // The standard library gives a name such as ".bin" no extension, so it is scrambled by this
    // branch and not by the list.
    if (extension.empty() || extension == ".") {
        return true;
    }
    extension.erase(0, 1);
    return std::find(EncodeExt.begin(), EncodeExt.end(), extension) != EncodeExt.end();
}

void EncryptExt::Scramble(std::string& bytes)
{
    const std::string& key = EncodeKey();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The modulo needs a non-empty key, which is why SetEncodeKey refuses an empty one. With a
        // 10-byte key, byte 12 meets key[2].
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    }
}

bool EncryptExt::WriteToFile(std::string_view data, const std::filesystem::path& path)
{
    std::string bytes(data);
    if (IsScrambled(path)) {
        Scramble(bytes);
    }
    std::filesystem::path temporary = path;
    // Appended to the full name, so "a.bin" is written as "a.bin.tmp" in the same folder and the
    // rename stays within one directory. Scrambling was decided above from the final path, not
    // from this one.
    temporary += ".tmp";
    std::error_code error;
    if (!WriteAndSync(temporary, bytes)) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::optional<std::string> EncryptExt::ReadFromFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // exists() also returns false when the check itself fails; only a file known to be missing
        // is created.
        if (error) {
            return std::nullopt;
        }
        std::ofstream created(path, std::ios::binary);
        return created ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    // A directory or a device at this path gives none.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return std::nullopt;
    }
    if (IsScrambled(path)) {
        Scramble(bytes);
    }
    return bytes;
}

} // namespace Vornhal
