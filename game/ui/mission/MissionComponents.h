#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// The missions dialog and its rows.
void RegisterMissionComponents(engine::ComponentRegistry& registry);

} // namespace Vornhal
