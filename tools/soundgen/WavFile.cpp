/*
 * Turns one or two channels of samples into a complete 16-bit PCM WAV image in memory, then puts
 * it on disk. The channel checks come first because the header sizes and the sample loop both rely
 * on equal lengths. The bytes go to a sibling file, which takes the final name only after its
 * stream has closed without error.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace soundgen {
namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Clamping before scaling makes loud input saturate: 1.5 gives 32767 and -1.0 gives -32767, so
// -32768 is not produced.
std::int16_t ToPcm16(float sample)
{
    const double scaled = std::round(std::clamp(static_cast<double>(sample), -1.0, 1.0) * 32767.0);
    return static_cast<std::int16_t>(scaled);
}

}  // namespace

void WavFile::Write(const std::filesystem::path& path, const Channels& channels)
{
    if (channels.empty() || channels.size() > 2) {
        throw std::runtime_error("a sound needs one or two channels: " + path.string());
    }
    const std::size_t frames = channels.front().size();
    for (const Signal& channel : channels) {
        if (channel.size() != frames) {
            throw std::runtime_error("channels differ in length: " + path.string());
        }
    }
    const auto channelCount = static_cast<std::uint32_t>(channels.size());
    // Two bytes a sample: stereo gives 4 bytes a frame, so 100 frames make 400 data bytes.
    const std::uint32_t blockAlign = channelCount * 2;
    const auto dataBytes = static_cast<std::uint32_t>(frames * blockAlign);

    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header, hence 36 rather than 44.
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, channelCount, 2);
    PutLittleEndian(bytes, kSampleRate, 4);
    PutLittleEndian(bytes, kSampleRate * blockAlign, 4);
    PutLittleEndian(bytes, blockAlign, 2);
    PutLittleEndian(bytes, 16, 2);
    bytes += "data";
    PutLittleEndian(bytes, dataBytes, 4);
    for (std::size_t i = 0; i < frames; ++i) {
        for (const Signal& channel : channels) {
            PutLittleEndian(bytes, static_cast<std::uint16_t>(ToPcm16(channel[i])), 2);
        }
    }

    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the check below catches late write errors as well as a
        // failed open.
        out.close();
        if (!out) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace soundgen
