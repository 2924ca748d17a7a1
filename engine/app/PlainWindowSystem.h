#pragma once

#include "engine/app/EngineSystem.h"

#include <memory>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// A bare SDL window: shows a clear colour, turns the close button into a quit request and window
// focus into the application's focus. Stands in until a renderer system draws the tree.
class PlainWindowSystem final : public EngineSystem {
public:
    // Null when no window can be opened (the caller reports how to run headless).
    static std::unique_ptr<PlainWindowSystem> Open(int width, int height);
    ~PlainWindowSystem() override;

    void OnInput(Application& app) override;
    void OnDraw(Application& app) override;
    bool ProvidesWindow() const override { return true; }

private:
    PlainWindowSystem(SDL_Window* window, SDL_Renderer* renderer) : mWindow(window), mRenderer(renderer) {}

    SDL_Window* mWindow;
    SDL_Renderer* mRenderer;
};

} // namespace engine
