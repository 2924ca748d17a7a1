#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// The assistant dialog and its rows.
void RegisterAssistantComponents(engine::ComponentRegistry& registry);

} // namespace Vornhal
