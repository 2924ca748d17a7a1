#pragma once

#include <string>

struct Mix_Chunk;

namespace engine {

// A decoded sound, shared through the audio system's cache. Without an open device it carries
// no samples and plays as silence. The system frees the samples when it closes, so a clip held
// past that point simply turns silent.
class AudioClip {
public:
    AudioClip(std::string name, Mix_Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The resource path it was loaded from ("Audio/001").
    const std::string& Name() const { return mName; }
    bool Audible() const { return mChunk != nullptr; }
    // Length in seconds at the device's rate; 0 for silence.
    float Duration() const { return mDuration; }

    Mix_Chunk* Chunk() const { return mChunk; }
    // Frees the samples (the device is closing).
    void Release();

private:
    std::string mName;
    Mix_Chunk* mChunk = nullptr;
    float mDuration = 0.f;
};

} // namespace engine
