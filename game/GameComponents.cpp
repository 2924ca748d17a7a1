/*
 * Puts the game's component types into one engine registry. Each area of the game adds its own
 * group through its own function, and the loading scene, which has no such function here, is added
 * directly.
 */
#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ads/AdsComponents.h"
#include "game/backend/BackendLinks.h"
#include "game/board/BoardComponents.h"
#include "game/display/DisplayComponents.h"
#include "game/foundation/FoundationComponents.h"
#include "game/ui/assistant/AssistantComponents.h"
#include "game/ui/cash/CashComponents.h"
#include "game/ui/dialogs/DialogsComponents.h"
#include "game/ui/loading/LoadingScene.h"
#include "game/ui/main/MainComponents.h"
#include "game/ui/mission/MissionComponents.h"
#include "game/ui/work/WorkComponents.h"

namespace Vornhal {

// Every call writes to the same registry, so a new area must add its call here before its types
// can be found there.
void RegisterGameComponents(engine::ComponentRegistry& registry)
{
    RegisterFoundationComponents(registry);
    RegisterAdsComponents(registry);
    BackendLinks::RegisterComponents(registry);
    RegisterDisplayComponents(registry);
    RegisterBoardComponents(registry);
    RegisterMainComponents(registry);
    RegisterDialogsComponents(registry);
    RegisterMissionComponents(registry);
    RegisterWorkComponents(registry);
    RegisterAssistantComponents(registry);
    RegisterCashComponents(registry);
    // The type is registered under this literal string, so renaming the class does not change the
    // name, and changing the string does.
    registry.Register<LoadingScene>("LoadingScene");
}

} // namespace Vornhal
