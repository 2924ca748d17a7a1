#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// The cash-out and invite dialog, its rows and the invitation capture.
void RegisterCashComponents(engine::ComponentRegistry& registry);

// The driver's "cash": what the cash dialog shows (null before its first opening in this scene).
void AddCashState(nlohmann::json& state);

} // namespace Vornhal
