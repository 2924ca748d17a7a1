#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ads/AdsComponents.h"
#include "game/backend/BackendLinks.h"
#include "game/board/BoardComponents.h"
#include "game/foundation/FoundationComponents.h"
#include "game/ui/dialogs/DialogsComponents.h"
#include "game/ui/framework/FrameworkComponents.h"
#include "game/ui/loading/LoadingScene.h"
#include "game/ui/main/MainComponents.h"

namespace Vornhal {

void RegisterGameComponents(engine::ComponentRegistry& registry)
{
    RegisterFoundationComponents(registry);
    RegisterAdsComponents(registry);
    BackendLinks::RegisterComponents(registry);
    RegisterFrameworkComponents(registry);
    RegisterBoardComponents(registry);
    RegisterMainComponents(registry);
    RegisterDialogsComponents(registry);
    registry.Register<LoadingScene>("LoadingScene");
}

} // namespace Vornhal
