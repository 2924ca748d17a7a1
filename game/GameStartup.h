#pragma once

namespace engine {
class Application;
}

namespace Vornhal {

// Readies the game inside a built application, after its components are registered and before
// the first scene loads: services attach to it, the store's cipher and the game's random source
// are set from the settings and the seed, the data loaders are installed and the driver's state
// provider is registered. Add further start-up steps here, one line each.
void StartGame(engine::Application& app);

} // namespace Vornhal
