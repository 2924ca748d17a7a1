#include "engine/app/EngineComponents.h"

#include "engine/fx/EffectComponents.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry)
{
    RegisterEffectComponents(registry);
    // The drawing and widget components register here as they are written.
}

} // namespace engine
