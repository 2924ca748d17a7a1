/*
 * Owns one mixer chunk, measures its length once at construction and frees it once.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

namespace engine {

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : mName(std::move(name)), mChunk(chunk)
{
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (mChunk != nullptr && Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
        const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
        // Bytes over bytes per second: 176400 bytes of 16-bit stereo at 44100 Hz give 176400 /
        // (44100 * 2 * 2) = 1 second.
        mDuration = static_cast<float>(mChunk->alen) /
                    static_cast<float>(frequency * channels * (bytesPerSample > 0 ? bytesPerSample : 1));
    }
}

AudioClip::~AudioClip()
{
    Release();
}

void AudioClip::Release()
{
    if (mChunk != nullptr)
        Mix_FreeChunk(mChunk);
    mChunk = nullptr;
}

} // namespace engine
