/*
 * Connects this group of dialogs to the rest of the program in two places: their types enter the
 * component registry, and the wheel's state enters a JSON object. Both functions only forward to
 * the classes concerned.
 */
#include "game/ui/dialogs/DialogsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/display/DialogManager.h"
#include "game/ui/dialogs/AccelarateDialog.h"
#include "game/ui/dialogs/FreeCoinsDialog.h"
#include "game/ui/dialogs/LuckyDialog.h"
#include "game/ui/dialogs/LuckyItem.h"
#include "game/ui/dialogs/OfflineDialog.h"
#include "game/ui/dialogs/RewardDialog.h"
#include "game/ui/dialogs/ShopDialog.h"
#include "game/ui/dialogs/ShopItem.h"
#include "game/ui/dialogs/UpgradeDialog.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

// A new dialog or row type of this group needs its Register call here.
void RegisterDialogsComponents(engine::ComponentRegistry& registry)
{
    ShopDialog::Register(registry);
    ShopItem::Register(registry);
    UpgradeDialog::Register(registry);
    OfflineDialog::Register(registry);
    RewardDialog::Register(registry);
    FreeCoinsDialog::Register(registry);
    AccelarateDialog::Register(registry);
    LuckyDialog::Register(registry);
    LuckyItem::Register(registry);
}

void AddDialogsState(nlohmann::json& state)
{
    const DialogManager* manager = DialogManager::Find();
    // The cast gives null both when no Lucky dialog exists and when the one found is of another
    // class, so either case is written as JSON null.
    const auto* lucky = manager != nullptr ? dynamic_cast<const LuckyDialog*>(manager->GetDialog(DialogID::Lucky)) : nullptr;
    state["lucky"] = lucky != nullptr ? lucky->State() : nlohmann::json();
}

} // namespace Vornhal
