#pragma once

namespace engine {

class ComponentRegistry;

// Registers the engine's own component types (widgets, images, labels ...) by name; the
// application calls it when it is built.
void RegisterEngineComponents(ComponentRegistry& registry);

} // namespace engine
