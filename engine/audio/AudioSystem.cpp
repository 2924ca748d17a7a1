/*
 * Opens one SDL_mixer device for the process, caches decoded clips and shares the mixer's channels
 * between sources and one-shots. Source channels come first and are reserved, one-shot channels
 * follow, and Reallocate must run after either count changes so that the mixer agrees. When no
 * device opens, mOpen stays false and the playing methods return early, so callers need no check
 * of their own. The destructor halts playback before it frees the samples, and only then closes
 * the mixer and SDL's audio.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/app/Application.h"
#include "engine/audio/AlsaMessages.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/ResourceStore.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// SDL_mixer's device is process wide; only one system may own it.
bool gDeviceTaken = false;

int MixerVolume(float volume)
{
    // Scales to the mixer's 0..128 and clamps first: 0.3 gives 38.4 and so 38, while 1.7 gives
    // 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

bool TryOpenMixer()
{
    // 44.1 kHz stereo, 1024-frame buffers: about 23 ms of latency.
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

} // namespace

AudioSystem::AudioSystem(ResourceStore& resources) : mResources(resources)
{
    OpenDevice();
}

AudioSystem::~AudioSystem()
{
    CloseDevice();
}

AudioSystem& AudioSystem::Of(Application& app)
{
    if (auto* found = app.FindSystem<AudioSystem>())
        return *found;
    // The cast is sound because AddSystem hands back the object made on this line.
    return static_cast<AudioSystem&>(app.AddSystem(std::make_unique<AudioSystem>(app.Resources())));
}

void AudioSystem::OpenDevice()
{
    if (gDeviceTaken) {
        spdlog::warn("Audio: the device is already in use by another audio system; this one stays silent");
        return;
    }
    // Must come before SDL's audio starts, as that is when ALSA looks for a card and prints its
    // errors.
    AlsaMessages::ToLog();
    bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (started)
        Mix_Init(MIX_INIT_OGG);
    // Opening fails on a machine without a sound card even when SDL's init succeeded.
    if (!started || !TryOpenMixer()) {
        spdlog::warn("Audio: no sound device ({}); trying the dummy driver", SDL_GetError());
        // SDL picks its driver when the subsystem starts, so a started one has to be shut down
        // before the dummy driver can be chosen.
        if (started)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Override priority makes the hint win over an SDL_AUDIODRIVER environment variable. It is
        // reset right after the start, so a later start of SDL audio is not forced onto the dummy
        // driver.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!started || !TryOpenMixer()) {
            spdlog::warn("Audio: the dummy driver failed too ({}); the game runs silent", SDL_GetError());
            if (started)
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            Mix_Quit();
            return;
        }
    }
    mOpen = true;
    // Set only once a device is really open, so a failed attempt leaves it free for another
    // system.
    gDeviceTaken = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    mDriver = driver != nullptr ? driver : "";
    Reallocate();
    spdlog::debug("Audio: opened with the \"{}\" driver", mDriver);
}

void AudioSystem::CloseDevice()
{
    // A silent system must stop here: going on would clear gDeviceTaken while another system still
    // holds the device.
    if (!mOpen)
        return;
    // Nothing may be sounding when the samples are freed below, or the mixer would read released
    // memory.
    Mix_HaltChannel(-1);
    for (auto& [path, clip] : mClips)
        if (clip)
            clip->Release();
    mOneShotClips.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mOpen = false;
    gDeviceTaken = false;
}

void AudioSystem::Reallocate()
{
    const int sources = static_cast<int>(mTaken.size());
    // Neither count ever shrinks, so this only adds channels and cuts off no sound. With 2 sources
    // and 4 one-shots there are 6 channels, of which 0 and 1 are reserved.
    Mix_AllocateChannels(sources + mOneShotChannels);
    // Reserved channels are never picked by one-shots.
    Mix_ReserveChannels(sources);
}

std::shared_ptr<AudioClip> AudioSystem::Clip(std::string_view path)
{
    // A null entry counts as found too, so a path that failed once is not tried or logged again.
    if (const auto it = mClips.find(path); it != mClips.end())
        return it->second;
    std::shared_ptr<AudioClip> clip;
    if (const auto file = mResources.SoundFile(path)) {
        Mix_Chunk* chunk = nullptr;
        if (mOpen) {
            // We close the stream ourselves: SDL_mixer 2.6 leaks it when the format is unknown.
            if (SDL_RWops* stream = SDL_RWFromFile(file->string().c_str(), "rb")) {
                chunk = Mix_LoadWAV_RW(stream, 0);
                SDL_RWclose(stream);
            }
            if (chunk == nullptr)
                spdlog::error("Audio: cannot read \"{}\" ({}); it plays silence", file->string(), Mix_GetError());
        }
        // Without a device the clip is still made, but with no samples, so callers can tell a
        // sound that exists from a missing one. With a device, an unreadable file leaves clip
        // null.
        if (chunk != nullptr || !mOpen)
            clip = std::make_shared<AudioClip>(std::string(path), chunk);
    }
    mClips.emplace(std::string(path), clip);
    return clip;
}

int AudioSystem::OpenChannel()
{
    if (!mOpen)
        return -1;
    // The lowest closed slot is reused first, which keeps the number of mixer channels down.
    const auto free = std::find(mTaken.begin(), mTaken.end(), false);
    if (free != mTaken.end()) {
        *free = true;
        return static_cast<int>(free - mTaken.begin());
    }
    // A new source channel takes the slot of the first one-shot channel; halt it so a one-shot
    // still sounding there cannot be mistaken for the source's own sound.
    const int channel = static_cast<int>(mTaken.size());
    // With 2 sources the new id is 2, until now the first one-shot channel; Reallocate then
    // reserves 0 to 2 and adds one channel at the end, so there are still 4 for one-shots.
    Mix_HaltChannel(channel);
    mTaken.push_back(true);
    Reallocate();
    return channel;
}

void AudioSystem::CloseChannel(int channel)
{
    if (!mOpen || channel < 0 || channel >= static_cast<int>(mTaken.size()))
        return;
    Mix_HaltChannel(channel);
    // The slot is only marked free, never erased, because erasing it would shift the ids other
    // sources hold.
    mTaken[static_cast<std::size_t>(channel)] = false;
}

std::size_t AudioSystem::OpenChannelCount() const
{
    return static_cast<std::size_t>(std::count(mTaken.begin(), mTaken.end(), true));
}

void AudioSystem::Play(int channel, const AudioClip& clip, bool loop, float volume)
{
    if (!mOpen || channel < 0)
        return;
    // Halts before looking at the clip, so a silent clip also cuts what the channel played before.
    Mix_HaltChannel(channel);
    if (!clip.Audible())
        return;
    // Set before the start, so the sound does not begin at the channel's previous volume. A loop
    // count of -1 repeats until halted, 0 plays once.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, clip.Chunk(), loop ? -1 : 0) < 0)
        spdlog::warn("Audio: cannot play \"{}\": {}", clip.Name(), Mix_GetError());
}

void AudioSystem::Stop(int channel)
{
    if (mOpen && channel >= 0)
        Mix_HaltChannel(channel);
}

void AudioSystem::SetVolume(int channel, float volume)
{
    if (mOpen && channel >= 0)
        Mix_Volume(channel, MixerVolume(volume));
}

bool AudioSystem::Playing(int channel) const
{
    return mOpen && channel >= 0 && Mix_Playing(channel) != 0;
}

bool AudioSystem::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume)
{
    if (!mOpen || !clip || !clip->Audible())
        return false;
    // Channel -1 asks the mixer for any free unreserved channel; a negative result usually means
    // that all are busy, so four more are added and the call is tried once more.
    int channel = Mix_PlayChannel(-1, clip->Chunk(), 0);
    if (channel < 0) {
        mOneShotChannels += 4;
        Reallocate();
        channel = Mix_PlayChannel(-1, clip->Chunk(), 0);
    }
    if (channel < 0)
        return false;
    // The volume can only be set now, as the channel was not known before the sound started.
    Mix_Volume(channel, MixerVolume(volume));
    // Each clip is held once however often it plays, and stays held until the device closes.
    if (std::find(mOneShotClips.begin(), mOneShotClips.end(), clip) == mOneShotClips.end())
        mOneShotClips.push_back(clip);
    return true;
}

void AudioSystem::StopAll()
{
    if (mOpen)
        Mix_HaltChannel(-1);
}

void AudioSystem::OnShutdown(Application& /*app*/)
{
    // Only silences the channels; the device stays open until the destructor runs.
    StopAll();
}

} // namespace engine
