#pragma once

namespace engine {
class Application;
class ComponentRegistry;
} // namespace engine

namespace Vornhal {

// Connects the game to the backend client, the analytics service and the device bridge: the
// wallet's diamond mirror and balance changes, the board's and the assistants' analytics events
// and the invitation count that unlocks assistants (BackendLink), the ads manager's events, the
// driver's `events` command, and the backend client itself, which starts with the game.
class BackendLinks {
public:
    BackendLinks() = delete;
    // Once at start-up, after the data loaders and before any service loads: the links below,
    // the driver's `events`, the device bridge and the backend client.
    static void Install(engine::Application& app);
    // The economy's links only (BackendLink); for tests of the services.
    static void Install();
    static void RegisterComponents(engine::ComponentRegistry& registry);
};

} // namespace Vornhal
