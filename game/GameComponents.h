#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// Registers every component type the game's templates and scenes name. main.cpp and the asset
// tests share it, so a test sees exactly the types the game has.
void RegisterGameComponents(engine::ComponentRegistry& registry);

} // namespace Vornhal
