/*
 * Drives one mixer channel through the application's AudioSystem. The channel is requested by the
 * first Play and kept through Stop and disabling, so later plays reuse it; destruction hands it
 * back.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

AudioSystem& AudioSource::System() const
{
    return AudioSystem::Of(App());
}

void AudioSource::OnCreated()
{
    if (!mClipPath.empty())
        SetClip(std::string_view(mClipPath));
    mVolume = std::clamp(mVolume, 0.f, 1.f);
}

void AudioSource::OnStart()
{
    if (mPlayOnStart)
        Play();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    // Setting the same clip again does not interrupt it.
    if (clip != mClip)
        Stop();
    mClip = std::move(clip);
    mClipPath = mClip ? mClip->Name() : std::string();
}

bool AudioSource::SetClip(std::string_view path)
{
    SetClip(System().Clip(path));
    return mClip != nullptr;
}

void AudioSource::SetVolume(float volume)
{
    mVolume = std::clamp(volume, 0.f, 1.f);
    // Before the first Play the volume is only stored; Play passes it on.
    if (mChannelTaken)
        System().SetVolume(mChannel, mVolume);
}

void AudioSource::Play()
{
    AudioSystem& system = System();
    if (!mChannelTaken) {
        // May be -1 on a silent system; it still counts as taken, so no later Play asks again.
        mChannel = system.OpenChannel();
        mChannelTaken = true;
    }
    if (mClip)
        system.Play(mChannel, *mClip, mLoop, mVolume);
    else
        system.Stop(mChannel);
}

void AudioSource::Stop()
{
    if (mChannelTaken)
        System().Stop(mChannel);
}

bool AudioSource::IsPlaying() const
{
    return mChannelTaken && mClip && System().Playing(mChannel);
}

void AudioSource::OnDisabled()
{
    Stop();
}

void AudioSource::OnDestroyed()
{
    if (mChannelTaken)
        System().CloseChannel(mChannel);
    mChannelTaken = false;
}

} // namespace engine
