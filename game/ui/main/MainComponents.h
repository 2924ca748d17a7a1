#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// The main screen's component types.
void RegisterMainComponents(engine::ComponentRegistry& registry);

} // namespace Vornhal
