#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/FoundationComponents.h"

namespace Vornhal {

void RegisterGameComponents(engine::ComponentRegistry& registry)
{
    RegisterFoundationComponents(registry);
    // Game components register here as they are written, e.g.
    //     registry.Register<LoadingScene>("LoadingScene").Bind(...);
}

} // namespace Vornhal
