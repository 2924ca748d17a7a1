#include "game/ui/main/FeatureState.h"

namespace Vornhal {

// The missions, wheel, work and assistant services are not part of the game yet: until they
// are, no feature has anything waiting and the assistants stay locked.
bool FeatureState::HasRedTag(RedTagID id)
{
    switch (id) {
    case RedTagID::Mission:
    case RedTagID::Work:
    case RedTagID::Lucky:
    case RedTagID::Assistant:
        return false;
    }
    return false;
}

bool FeatureState::IsAssistantUnlocked()
{
    return false;
}

} // namespace Vornhal
