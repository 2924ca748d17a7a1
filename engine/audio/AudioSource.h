#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;
class AudioSystem;

// One sound channel on an object: a clip, a volume, looping, play and stop. The music channel
// and each effect channel of the game are one source each. It takes a mixer channel from the
// application's AudioSystem on first play and gives it back when destroyed; it stops when
// switched off. Without a device (or with a missing clip) it plays silence and never reports
// playing.
//
// Template properties: "clip" (resource path, "Audio/bgm"), "volume" (0..1, default 1),
// "loop" (false), "playOnStart" (false).
class AudioSource : public Component {
public:
    void SetClip(std::shared_ptr<AudioClip> clip);
    // Loads through the system's cache; false when the path gives no clip (the source is emptied).
    bool SetClip(std::string_view path);
    const std::shared_ptr<AudioClip>& Clip() const { return mClip; }
    bool HasClip() const { return mClip != nullptr; }

    // 0..1; applies at once, also while playing.
    void SetVolume(float volume);
    float Volume() const { return mVolume; }
    // Takes effect with the next Play (the mixer fixes the loop count when a sound starts).
    void SetLoop(bool loop) { mLoop = loop; }
    bool Loop() const { return mLoop; }

    // Plays the clip from its start, cutting what this source played before.
    void Play();
    void Stop();
    // True while the clip sounds (a looping clip until stopped).
    bool IsPlaying() const;

    // Bound by the registry.
    std::string mClipPath;
    float mVolume = 1.f;
    bool mLoop = false;
    bool mPlayOnStart = false;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    AudioSystem& System() const;

    std::shared_ptr<AudioClip> mClip;
    int mChannel = -1;
    bool mChannelTaken = false;
};

} // namespace engine
