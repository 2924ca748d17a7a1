#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace engine {

class ComponentRegistry;
class Toggle;

// Keeps at most one of its toggles on (the toggles below it join it). Type "ToggleGroup":
//   allowSwitchOff  tapping the on toggle turns it off (default false: one stays on)
class ToggleGroup final : public Component {
public:
    static void Register(ComponentRegistry& registry);

    Toggle* ActiveToggle() const;
    bool AllowSwitchOff() const { return mAllowSwitchOff; }
    const std::vector<Handle<Toggle>>& Members() const { return mMembers; }

    // Toggle's side: membership and the rule.
    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);
    void TurnedOn(Toggle& toggle); // turns the others off

private:
    bool mAllowSwitchOff = false;
    std::vector<Handle<Toggle>> mMembers;
};

} // namespace engine
