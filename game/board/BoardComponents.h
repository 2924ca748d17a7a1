#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// The board's view components, by their type names in scenes and templates.
void RegisterBoardComponents(engine::ComponentRegistry& registry);

} // namespace Vornhal
