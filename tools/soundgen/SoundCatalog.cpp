/*
 * Maps each sound's name to a function that renders it on demand. Effects share one wrapper that
 * fades and then normalises a mono design; the music is rendered from a new Song and only
 * normalised.
 */
#include "SoundCatalog.h"

#include "EffectSounds.h"
#include "Loudness.h"
#include "Song.h"
#include "SongRenderer.h"

namespace soundgen {
namespace {

// Effects start and end at exact silence; the few milliseconds of fade are too short to hear.
constexpr double kFadeIn = 0.003;
constexpr double kFadeOut = 0.01;

SoundRecipe Effect(std::string name, Signal (*design)())
{
    // The lambda holds just the function pointer, so nothing is synthesised until render is
    // called.
    return {std::move(name), [design] {
                Channels channels{design()};
                // Fading comes before normalising, so loudness is set on the sound with its fades
                // in place.
                Loudness::FadeEdges(channels, kFadeIn, kFadeOut);
                Loudness::Normalise(channels, SoundCatalog::kTargetRmsDb, SoundCatalog::kCeilingDb);
                return channels;
            }};
}

Channels Music()
{
    // A loop: no fades, its ends join each other.
    Channels channels = SongRenderer::Render(Song());
    Loudness::Normalise(channels, SoundCatalog::kTargetRmsDb, SoundCatalog::kCeilingDb);
    return channels;
}

}  // namespace

const std::vector<SoundRecipe>& SoundCatalog::All()
{
    // Built on the first call and never changed, so pointers returned by Find stay valid.
    static const std::vector<SoundRecipe> sounds = {
        {"bgm", Music},
        Effect("001", effects::Merge),
        Effect("002", effects::Mission),
        Effect("Coin", effects::Coin),
        Effect("004", effects::Speedup),
        Effect("Lucky", effects::Lucky),
        Effect("Activate", effects::Activate),
        Effect("Inactivate", effects::Inactivate),
        Effect("Diamond", effects::Diamond),
    };
    return sounds;
}

const SoundRecipe* SoundCatalog::Find(const std::string& name)
{
    for (const SoundRecipe& sound : All()) {
        if (sound.name == name) {
            return &sound;
        }
    }
    return nullptr;
}

}  // namespace soundgen
