/*
 * Ties the property names used in templates to the component members that receive them. Each chain
 * of binds belongs to the type registered at its head, so "speed" or "loop" can appear under
 * several components without clashing.
 */
#include "engine/fx/EffectComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/GalleryEffects.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEffectComponents(ComponentRegistry& registry)
{
    // "clip" fills only the path string; AudioSource::OnCreated later loads the clip from it and
    // clamps the volume to 0..1.
    registry.Register<AudioSource>("AudioSource")
        .Bind("clip", &AudioSource::mClipPath)
        .Bind("volume", &AudioSource::mVolume)
        .Bind("loop", &AudioSource::mLoop)
        .Bind("playOnStart", &AudioSource::mPlayOnStart);
    registry.Register<Animator>("Animator")
        .Bind("clips", &Animator::mClipData)
        .Bind("state", &Animator::mInitialState)
        .Bind("speed", &Animator::mSpeed);
    using P = ParticleEmitter;
    // These names are what templates refer to, so renaming a member is harmless while renaming a
    // string breaks the templates using it.
    registry.Register<P>("ParticleEmitter")
        .Bind("sprite", &P::mSprite)
        .Bind("playOnStart", &P::mPlayOnStart)
        .Bind("loop", &P::mLoop)
        .Bind("duration", &P::mDuration)
        .Bind("burst", &P::mBurst)
        .Bind("rate", &P::mRate)
        .Bind("maxParticles", &P::mMaxParticles)
        .Bind("lifetime", &P::mLifetime)
        .Bind("speed", &P::mSpeed)
        .Bind("angle", &P::mAngle)
        .Bind("radius", &P::mRadius)
        .Bind("gravity", &P::mGravity)
        .Bind("startSize", &P::mStartSize)
        .Bind("endSize", &P::mEndSize)
        .Bind("startColor", &P::mStartColor)
        .Bind("endColor", &P::mEndColor)
        .Bind("startRotation", &P::mStartRotation)
        .Bind("spin", &P::mSpin)
        .Bind("seed", &P::mSeed);
    // Registers itself without any bound properties, since it finds its parts by child name.
    GalleryEffects::Register(registry);
}

} // namespace engine
