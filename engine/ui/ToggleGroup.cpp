/*
 * Holds the toggles that joined and lets at most one of them stay on. Toggles call Join and Leave
 * as they are enabled and disabled, and TurnedOn from SetIsOn.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::Register(ComponentRegistry& registry)
{
    registry.Register<ToggleGroup>("ToggleGroup").Bind("allowSwitchOff", &ToggleGroup::mAllowSwitchOff);
}

Toggle* ToggleGroup::ActiveToggle() const
{
    for (const auto& m : mMembers)
        if (m && m->IsOn())
            return m.Get();
    return nullptr;
}

void ToggleGroup::Join(Toggle& toggle)
{
    // Handles whose toggle is gone are dropped here, as in Leave.
    std::erase_if(mMembers, [](const Handle<Toggle>& m) { return !m; });
    if (std::find(mMembers.begin(), mMembers.end(), &toggle) == mMembers.end())
        mMembers.emplace_back(&toggle);
    // A second toggle that joins switched on gives way to the one already on.
    if (toggle.IsOn())
        if (Toggle* on = ActiveToggle(); on != nullptr && on != &toggle)
            toggle.SetIsOn(false, false);
}

void ToggleGroup::Leave(Toggle& toggle)
{
    std::erase_if(mMembers, [&toggle](const Handle<Toggle>& m) { return !m || m.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle)
{
    // Loops over a copy, since SetIsOn(false) runs listeners, and one that disables a toggle makes
    // it Leave and changes mMembers.
    for (const auto& m : std::vector<Handle<Toggle>>(mMembers))
        if (m && m.Get() != &toggle && m->IsOn())
            m->SetIsOn(false);
}

} // namespace engine
