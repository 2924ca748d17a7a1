#include "engine/app/EngineComponents.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& /*registry*/)
{
    // The drawing and widget components register here as they are written.
}

} // namespace engine
