#pragma once

#include <filesystem>

#include "Signal.h"

namespace soundgen {

// Writes 16-bit PCM RIFF/WAVE files.
class WavFile {
public:
    // Writes the channels interleaved at kSampleRate. The file is written beside its final name
    // and renamed into place, so an interrupted build never leaves a half file behind.
    // Throws std::runtime_error when the file cannot be written or the channels differ in length.
    static void Write(const std::filesystem::path& path, const Channels& channels);
};

}  // namespace soundgen
