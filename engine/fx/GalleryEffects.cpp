/*
 * Wires three demo buttons to a tween, a particle burst and a sound. Children are looked up by
 * name once, on creation, and the click handlers keep the pointers. Each handler checks for null,
 * so a missing part disables only its own effect.
 */
#include "engine/fx/GalleryEffects.h"

#include "engine/audio/AudioSource.h"
#include "engine/fx/ObjectColour.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string>

namespace engine {

void GalleryEffects::Register(ComponentRegistry& registry)
{
    registry.Register<GalleryEffects>("GalleryEffects");
}

void GalleryEffects::OnCreated()
{
    mCar = RequireChild("tweenCar");
    // Remembered before any tween moves the car; every run starts and ends here.
    if (mCar != nullptr)
        mCarHome = mCar->Transform().AnchoredPosition();
    if (auto* button = Require<Button>("buttonTween"))
        button->AddClickListener([this] { PlayTween(); });

    auto* burst = Require<ParticleEmitter>("Burst");
    if (auto* button = Require<Button>("buttonBurst"))
        button->AddClickListener([burst] {
            if (burst == nullptr)
                return;
            burst->Stop(); // a new round even while the last one's stars still fly
            burst->Play();
        });

    auto* source = Require<AudioSource>("buttonSound");
    auto* count = Require<Label>("textSound");
    if (auto* button = Require<Button>("buttonSound"))
        button->AddClickListener([this, source, count] {
            if (source != nullptr)
                source->Play();
            // Counts taps, not sounds heard: it rises even when there is no source.
            ++mSounds;
            if (count != nullptr)
                count->SetText("Coin x" + std::to_string(mSounds));
        });
}

void GalleryEffects::PlayTween()
{
    if (mCar == nullptr)
        return;
    // A second tap starts over from the car's place rather than from wherever it was.
    mCarTween.Kill();
    // The killed tween may have left the car moved, enlarged and faded, so all three are reset
    // before the new one starts.
    mCar->Transform().SetAnchoredPosition(mCarHome);
    mCar->Transform().SetScale(1.f);
    SetObjectAlpha(*mCar, 1.f);
    GameObject& car = *mCar;
    const Vec2 away = mCarHome + Vec2{50.f, 0.f};
    // Out in 0.45 s, a 0.15 s pause, back in 0.45 s: 1.05 s in all, ending at the values reset
    // above.
    mCarTween = RunTween(car, Sequence(Parallel(MoveAnchoredTo(car, away, 0.45f), ScaleTo(car, 1.35f, 0.45f),
                                                FadeTo(car, 0.2f, 0.45f)),
                                       Delay(0.15f),
                                       Parallel(MoveAnchoredTo(car, mCarHome, 0.45f), ScaleTo(car, 1.f, 0.45f),
                                                FadeTo(car, 1.f, 0.45f))));
}

} // namespace engine
