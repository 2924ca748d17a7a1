#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// The shop, level-jump, offline, reward, free-coins, speed-up and lucky-wheel dialogs and their rows.
void RegisterDialogsComponents(engine::ComponentRegistry& registry);

// The driver's view of these dialogs: "lucky" (the wheel's state once it has been opened, else null).
void AddDialogsState(nlohmann::json& state);

} // namespace Vornhal
