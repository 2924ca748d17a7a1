#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// The dialog framework's and message layer's component types.
void RegisterDisplayComponents(engine::ComponentRegistry& registry);

} // namespace Vornhal
