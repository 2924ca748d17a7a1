#pragma once

#include "engine/app/Application.h"
#include "game/foundation/SingletonHost.h"

#include <memory>

namespace game_testing {

// A real application (private preference store, no window) that the game's services attach to
// for the length of one test.
class GameApp {
public:
    explicit GameApp(engine::ApplicationParts parts = {})
        : mApp(std::make_unique<engine::Application>(std::move(parts)))
    {
        Vornhal::SingletonHost::Attach(*mApp);
    }
    ~GameApp() { Close(); }
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::Application& App() { return *mApp; }
    engine::Application* operator->() { return mApp.get(); }
    void Frames(int count, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
            mApp->RunFrame(dt);
    }
    void Close()
    {
        if (!mApp)
            return;
        mApp.reset();
        Vornhal::SingletonHost::Detach();
    }

private:
    std::unique_ptr<engine::Application> mApp;
};

} // namespace game_testing
