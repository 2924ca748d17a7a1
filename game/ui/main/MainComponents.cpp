/*
 * Registers the main screen's component types with the engine's registry in one call.
 */
#include "game/ui/main/MainComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/main/CloudSavePanel.h"
#include "game/ui/main/CloudSaveRows.h"
#include "game/ui/main/MainScene.h"
#include "game/ui/main/RecoveryOffer.h"
#include "game/ui/main/SettingsPanel.h"

namespace Vornhal {

void RegisterMainComponents(engine::ComponentRegistry& registry)
{
    MainScene::Register(registry);
    // SettingsPanel is registered directly, under the type name given here; the others go through
    // their own Register.
    registry.Register<SettingsPanel>("SettingsPanel");
    CloudSaveRows::Register(registry);
    CloudSavePanel::Register(registry);
    CloudSaveEntry::Register(registry);
    RecoveryOffer::Register(registry);
}

} // namespace Vornhal
