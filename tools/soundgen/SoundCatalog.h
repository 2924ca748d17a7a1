#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Signal.h"

namespace soundgen {

// One sound the game loads from "Audio/": its file name without ".wav" and how to make it.
struct SoundRecipe {
    std::string name;
    std::function<Channels()> render;  // finished: faded where needed and normalised
};

// Every sound of the game, and the one loudness they all share.
class SoundCatalog {
public:
    // Whole-file RMS of every sound, and the ceiling no sample peak may pass (dBFS).
    static constexpr double kTargetRmsDb = -20.0;
    static constexpr double kCeilingDb = -1.5;

    static const std::vector<SoundRecipe>& All();

    // The sound of that name, or nullptr.
    static const SoundRecipe* Find(const std::string& name);
};

}  // namespace soundgen
