#include "engine/app/PlainWindowSystem.h"

#include "engine/app/Application.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace engine {

std::unique_ptr<PlainWindowSystem> PlainWindowSystem::Open(int width, int height)
{
    SDL_Window* window = SDL_CreateWindow("Parkfuse", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        spdlog::error("No window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        spdlog::error("No renderer: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<PlainWindowSystem>(new PlainWindowSystem(window, renderer));
}

PlainWindowSystem::~PlainWindowSystem()
{
    SDL_DestroyRenderer(mRenderer);
    SDL_DestroyWindow(mWindow);
}

void PlainWindowSystem::OnInput(Application& app)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            app.RequestQuit();
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                app.SetFocused(true);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                app.SetFocused(false);
        }
    }
}

void PlainWindowSystem::OnDraw(Application& /*app*/)
{
    SDL_SetRenderDrawColor(mRenderer, 0x2E, 0x7D, 0x32, 0xFF);
    SDL_RenderClear(mRenderer);
    SDL_RenderPresent(mRenderer);
}

} // namespace engine
