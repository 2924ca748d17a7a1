#pragma once

namespace engine {
class Application;
}

namespace Vornhal {

// Starts the game over on what the store is about to hold (a cloud save waiting to be restored):
// the services that hold the progress go, and the loading scene comes again, which writes the
// save, logs in (as its account) and loads the services from it.
class GameReload {
public:
    GameReload() = delete;

    static void Run(engine::Application& app);
};

} // namespace Vornhal
