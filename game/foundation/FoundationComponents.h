#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// Registers the foundation's components (the animation, collision and state-machine hooks) by name.
void RegisterFoundationComponents(engine::ComponentRegistry& registry);

} // namespace Vornhal
