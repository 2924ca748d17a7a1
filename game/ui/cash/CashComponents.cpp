/*
 * Connects the cash screens to the rest of the game by registering their component types and by
 * adding the dialog's current state to a JSON report.
 */
#include "game/ui/cash/CashComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/cash/CashDialog.h"
#include "game/ui/cash/CountryItem.h"
#include "game/ui/cash/ProductItem.h"
#include "game/ui/cash/ShotcutMannager.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

void RegisterCashComponents(engine::ComponentRegistry& registry)
{
    CashDialog::Register(registry);
    CountryItem::Register(registry);
    ProductItem::Register(registry);
    ShotcutMannager::Register(registry);
}

void AddCashState(nlohmann::json& state)
{
    const CashDialog* dialog = CashDialog::Find();
    // The key is written in both cases, so readers can rely on it.
    state["cash"] = dialog != nullptr ? dialog->State() : nlohmann::json();
}

} // namespace Vornhal
