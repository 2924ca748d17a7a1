#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/board/BoardComponents.h"
#include "game/foundation/FoundationComponents.h"
#include "game/ui/loading/LoadingScene.h"

namespace Vornhal {

void RegisterGameComponents(engine::ComponentRegistry& registry)
{
    RegisterFoundationComponents(registry);
    RegisterBoardComponents(registry);
    registry.Register<LoadingScene>("LoadingScene");
}

} // namespace Vornhal
