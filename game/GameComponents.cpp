#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"

namespace Vornhal {

void RegisterGameComponents(engine::ComponentRegistry& /*registry*/)
{
    // Game components register here as they are written, e.g.
    //     registry.Register<LoadingScene>("LoadingScene").Bind(...);
}

} // namespace Vornhal
