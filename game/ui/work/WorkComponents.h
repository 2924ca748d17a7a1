#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// The work dialog and its rows.
void RegisterWorkComponents(engine::ComponentRegistry& registry);

} // namespace Vornhal
