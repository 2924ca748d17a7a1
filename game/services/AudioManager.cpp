/*
 * Plays one music track on a channel of its own and sound effects on a pool of channels that grows
 * on demand. Clips are loaded by file name and cached. The two switches and volumes are kept in
 * the plain preferences, not in LocalCache. The current track's name is remembered even while
 * music is off, which is how ToggleBgm knows what to start. Everything relies on init having
 * created the channels first.
 */
#include "game/services/AudioManager.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/GameObject.h"
#include "game/data/ResourceDefine.h"

#include <algorithm>
#include <cmath>

namespace Vornhal {

namespace {

constexpr std::string_view kBgmToggle = "bgm_toggle";
constexpr std::string_view kSfxToggle = "sfx_toggle";
constexpr std::string_view kBgmVolume = "bgm_volume";
constexpr std::string_view kSfxVolume = "sfx_volume";
// Music is scaled by this on top of the player's setting: a full setting of 1 plays at 0.5, and
// 0.4 plays at 0.2.
constexpr float kMusicVolume = 0.5f;
constexpr std::string_view kAudioFolder = "Audio/";

float StoredVolume(const engine::PrefStore& prefs, std::string_view key)
{
    // Volumes are stored as whole percents. A missing value counts as 100 and gives 1, 250 is cut
    // to 1 and -5 to 0.
    return static_cast<float>(std::clamp(prefs.GetInt(key, 100), 0, 100)) / 100.f;
}

} // namespace

void AudioManager::init()
{
    _audioObject = &Object().CreateChild("Audio Object");
    audioBgm = &_audioObject->AddComponent<engine::AudioSource>();
    for (int i = 0; i < TotalAudioSources; ++i) {
        auto& channel = _audioObject->AddComponent<engine::AudioSource>();
        channel.SetLoop(false);
        audioEffect.push_back(&channel);
    }
    _isBgmOpen = App().Prefs().GetInt(kBgmToggle, 1) == 1;
    _isSfxOpen = App().Prefs().GetInt(kSfxToggle, 1) == 1;
    _musicVolume = StoredVolume(App().Prefs(), kBgmVolume);
    _effectsVolume = StoredVolume(App().Prefs(), kSfxVolume);
}

void AudioManager::SetMusicVolume(float volume)
{
    _musicVolume = std::clamp(volume, 0.f, 1.f);
    // Rounded only for storage: 0.426 is kept in memory as it is but stored as 43, so the next
    // init reads 0.43.
    App().Prefs().SetInt(kBgmVolume, static_cast<int>(std::lround(_musicVolume * 100)));
    audioBgm->SetVolume(kMusicVolume * _musicVolume);
}

// Takes effect with the next sound; channels already playing keep the volume they started with.
void AudioManager::SetEffectsVolume(float volume)
{
    _effectsVolume = std::clamp(volume, 0.f, 1.f);
    App().Prefs().SetInt(kSfxVolume, static_cast<int>(std::lround(_effectsVolume * 100)));
}

AudioManager::Clip AudioManager::getAudioClip(const std::string& name)
{
    if (const auto it = audioCache.find(name); it != audioCache.end())
        return it->second;
    Clip clip = engine::AudioSystem::Of(App()).Clip(std::string(kAudioFolder) + name);
    audioCache.emplace(name, clip); // a missing file is cached as none too
    return clip;
}

// Reuses the first channel that is not playing, and adds one only when all are busy. The pool does
// not shrink. A channel handed out earlier may therefore be carrying another sound once its own
// has ended.
engine::AudioSource* AudioManager::getAudioSource()
{
    for (engine::AudioSource* channel : audioEffect)
        if (!channel->IsPlaying())
            return channel;
    auto& channel = _audioObject->AddComponent<engine::AudioSource>();
    audioEffect.push_back(&channel);
    return &channel;
}

void AudioManager::PlayBgm(const std::string& path, bool isLoop)
{
    // Set before the switch is tested, so a track asked for while music is off starts when it is
    // turned on with resume.
    _playingBgm = path;
    if (!_isBgmOpen)
        return;
    const Clip clip = getAudioClip(path);
    // The channel's clip is named by its resource path; the cache is keyed by the file name.
    if (!audioBgm->HasClip() || audioBgm->Clip()->Name() != std::string(kAudioFolder) + _playingBgm)
        audioBgm->SetClip(clip);
    audioBgm->SetLoop(isLoop);
    audioBgm->SetVolume(kMusicVolume * _musicVolume);
    audioBgm->Play();
}

void AudioManager::PlayBgm(AudioId id, bool isLoop)
{
    PlayBgm(std::string(ResourceDefine::GetAudioPath(id)), isLoop);
}

void AudioManager::PlayBGM(const Clip& clip, bool isLoop)
{
    // Remembered as a file name below "Audio/", as PlayBgm remembers it.
    _playingBgm = clip ? clip->Name() : std::string();
    // A clip named "Audio/theme" is remembered as "theme". With the folder left in, a later resume
    // through getAudioClip would look for "Audio/Audio/theme".
    if (_playingBgm.starts_with(kAudioFolder))
        _playingBgm.erase(0, kAudioFolder.size());
    if (!_isBgmOpen)
        return;
    if (!audioBgm->HasClip() || audioBgm->Clip() != clip)
        audioBgm->SetClip(clip);
    audioBgm->SetLoop(isLoop);
    audioBgm->Play();
}

// Leaves _playingBgm alone, so a later ToggleBgm can start the same track again.
void AudioManager::StopBgm()
{
    audioBgm->Stop();
    audioBgm->SetClip(Clip());
}

engine::AudioSource* AudioManager::PlaySFX(const std::string& name, bool loop, float volume)
{
    // Callers get null while effects are off and must test for it before using the channel, for
    // example to stop a looping sound.
    if (!_isSfxOpen)
        return nullptr;
    engine::AudioSource* channel = getAudioSource();
    channel->SetClip(getAudioClip(name));
    channel->SetVolume(volume * _effectsVolume);
    channel->SetLoop(loop);
    channel->Play();
    return channel;
}

engine::AudioSource* AudioManager::PlaySFX(AudioId id, bool loop, float volume)
{
    return PlaySFX(std::string(ResourceDefine::GetAudioPath(id)), loop, volume);
}

void AudioManager::PlayEffect(const Clip& clip)
{
    if (!_isSfxOpen)
        return;
    engine::AudioSource* channel = getAudioSource();
    channel->SetClip(clip);
    channel->SetVolume(_effectsVolume);
    channel->SetLoop(false);
    channel->Play();
}

void AudioManager::PlayEffectAtPoint(const Clip& clip, engine::Vec2 /*position*/)
{
    // Played as a one-shot by the audio system without taking a pool channel; the position has no
    // influence on the sound.
    if (_isSfxOpen && clip)
        engine::AudioSystem::Of(App()).PlayOneShot(clip, _effectsVolume);
}

void AudioManager::PlayEffectAtPoint(AudioId id, engine::Vec2 position)
{
    PlayEffectAtPoint(getAudioClip(std::string(ResourceDefine::GetAudioPath(id))), position);
}

void AudioManager::ToggleBgm(bool open, bool resume)
{
    _isBgmOpen = open;
    App().Prefs().SetInt(kBgmToggle, open ? 1 : 0);
    // Turning on with resume restarts the remembered track, looping however it was played before.
    // Turning on without resume goes on to StopBgm like turning off, and the music waits for the
    // next play call.
    if (open && resume) {
        if (!_playingBgm.empty())
            PlayBgm(_playingBgm, true);
        return;
    }
    StopBgm();
}

void AudioManager::ToggleSFX(bool open)
{
    _isSfxOpen = open;
    App().Prefs().SetInt(kSfxToggle, open ? 1 : 0);
    if (open)
        return;
    // Turning off cuts the sounds on the pool's channels, looping ones included, and releases
    // their clips. Turning on again does not bring them back.
    for (engine::AudioSource* channel : audioEffect) {
        channel->Stop();
        channel->SetClip(Clip());
    }
}

} // namespace Vornhal
