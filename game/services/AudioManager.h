#pragma once

#include "engine/scene/Geometry.h"
#include "game/foundation/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}

namespace Vornhal {

enum class AudioId : std::int32_t;

// The game's one sound service: a music channel, a pool of effect channels that grows when all
// are busy, a cache of clips by file name, and the music and effect switches, which are kept in
// the preference store as "bgm_toggle" and "sfx_toggle" (1 on, 0 off) and so survive restarts,
// as do the two volumes ("bgm_volume", "sfx_volume": 0 to 100).
class AudioManager : public Singleton<AudioManager> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    static constexpr int TotalAudioSources = 5;

    // Music by id or by file name (below "Audio/"); remembered even while music is off.
    void PlayBgm(const std::string& path, bool isLoop);
    void PlayBgm(AudioId id, bool isLoop);
    void PlayBGM(const Clip& clip, bool isLoop);
    void StopBgm();

    // Plays an effect; the channel used (a looping effect can be stopped through it), none while
    // effects are off.
    engine::AudioSource* PlaySFX(const std::string& name, bool loop = false, float volume = 1.f);
    engine::AudioSource* PlaySFX(AudioId id, bool loop = false, float volume = 1.f);
    void PlayEffect(const Clip& clip);
    // The engine's sound is flat, so "at a point" is a one-shot at full volume; the point is kept
    // for the day positional sound exists.
    void PlayEffectAtPoint(const Clip& clip, engine::Vec2 position);
    void PlayEffectAtPoint(AudioId id, engine::Vec2 position);

    void ToggleBgm(bool open, bool resume);
    void ToggleSFX(bool open);
    bool IsBgmOn() const { return _isBgmOpen; }
    bool IsSFXOn() const { return _isSfxOpen; }
    // 0..1, stored at once; the music follows at once, effects from their next play.
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    float MusicVolume() const { return _musicVolume; }
    float EffectsVolume() const { return _effectsVolume; }

    // For tests and diagnostics.
    std::size_t EffectChannelCount() const { return audioEffect.size(); }
    engine::AudioSource* MusicChannel() const { return audioBgm; }
    const std::string& PlayingBgm() const { return _playingBgm; }

protected:
    // Builds "Audio Object" with its channels and reads the switches.
    void init() override;

private:
    Clip getAudioClip(const std::string& name);
    engine::AudioSource* getAudioSource();

    engine::GameObject* _audioObject = nullptr;
    engine::AudioSource* audioBgm = nullptr;
    std::vector<engine::AudioSource*> audioEffect;
    std::map<std::string, Clip, std::less<>> audioCache;
    std::string _playingBgm;
    bool _isBgmOpen = true;
    bool _isSfxOpen = true;
    float _musicVolume = 1.f;
    float _effectsVolume = 1.f;
};

} // namespace Vornhal
