#pragma once

#include "game/data/Types.h"

namespace Vornhal {

// What the main screen asks of the feature services: whether a feature has something to
// collect (its red tag) and whether the assistants are unlocked.
class FeatureState {
public:
    FeatureState() = delete;

    static bool HasRedTag(RedTagID id);
    static bool IsAssistantUnlocked();
};

} // namespace Vornhal
