#pragma once

#include "engine/app/EngineSystem.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
class ResourceStore;

// Sound output through SDL2_mixer: the device, the clip cache and the mixer channels that
// AudioSource components play on. Opening never fails the game: with no usable device it falls
// back to SDL's dummy driver, and failing that it runs silent (every clip silent, nothing plays).
// One system holds the device at a time; a second one in the same process runs silent.
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(ResourceStore& resources);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The application's audio system, added on first use.
    static AudioSystem& Of(Application& app);

    bool DeviceOpen() const { return mOpen; }
    // The SDL audio driver in use ("pulseaudio", "dummy"), empty when silent.
    const std::string& DriverName() const { return mDriver; }

    // The clip at a resource path ("Audio/001": .ogg, .wav, .mp3 or .flac), loaded once and kept.
    // A missing or unreadable file is logged once and cached as none (null): it plays silence.
    std::shared_ptr<AudioClip> Clip(std::string_view path);
    std::size_t CachedClipCount() const { return mClips.size(); }

    // Mixer channels for sources. OpenChannel gives a channel id (-1 when silent) that stays the
    // caller's until CloseChannel; channels are made as needed and reused after closing.
    int OpenChannel();
    void CloseChannel(int channel);
    std::size_t OpenChannelCount() const;

    // Channel operations; volume 0..1. Silent channels (-1) and silent clips do nothing.
    void Play(int channel, const AudioClip& clip, bool loop, float volume);
    void Stop(int channel);
    void SetVolume(int channel, float volume);
    bool Playing(int channel) const;

    // Plays a clip once on a free channel of its own (made when all are busy); false when silent.
    bool PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume);
    // Stops every channel, sources and one-shots.
    void StopAll();

    void OnShutdown(Application& app) override;

private:
    void OpenDevice();
    void CloseDevice();
    void Reallocate();

    ResourceStore& mResources;
    bool mOpen = false;
    std::string mDriver;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> mClips;
    std::vector<bool> mTaken;       // source channels: index = mixer channel
    int mOneShotChannels = 4;       // unreserved channels after the source channels
    std::vector<std::shared_ptr<AudioClip>> mOneShotClips; // kept alive while they may play
};

} // namespace engine
