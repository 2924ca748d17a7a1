#pragma once

#include <optional>
#include <string>

namespace engine {

// Reads encoded pictures (PNG, JPEG) held in memory.
class ImageDecoder {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    // The picture's size in pixels; none when the bytes are not a picture it can read.
    static std::optional<Size> Measure(const std::string& bytes);
};

} // namespace engine
