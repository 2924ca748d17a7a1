#include "engine/fx/EffectComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEffectComponents(ComponentRegistry& registry)
{
    registry.Register<AudioSource>("AudioSource")
        .Bind("clip", &AudioSource::mClipPath)
        .Bind("volume", &AudioSource::mVolume)
        .Bind("loop", &AudioSource::mLoop)
        .Bind("playOnStart", &AudioSource::mPlayOnStart);
    registry.Register<Animator>("Animator")
        .Bind("clips", &Animator::mClipData)
        .Bind("state", &Animator::mInitialState)
        .Bind("speed", &Animator::mSpeed);
}

} // namespace engine
