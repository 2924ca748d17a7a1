/*
 * Picks the SDL renderer for a window by trying the accelerated one first unless software was
 * asked for. With the automatic choice, the name OpenGL reports for the new renderer is matched
 * against known CPU rasterisers, and a match discards that renderer for SDL's software one.
 */
#include "engine/app/WindowRenderer.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cstring>

namespace engine {

namespace {

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER

SDL_Renderer* CreateSoftware(SDL_Window* window)
{
    // The window's own pixels: SDL would otherwise present them through an accelerated
    // renderer, which on a machine without a GPU is the rasteriser being avoided.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

// An empty name counts as "auto"; on an unknown name `choice` keeps its old value.
bool ParseRendererChoice(std::string_view name, RendererChoice& choice)
{
    if (name.empty() || name == "auto")
        choice = RendererChoice::Auto;
    else if (name == "software")
        choice = RendererChoice::Software;
    else if (name == "accelerated")
        choice = RendererChoice::Accelerated;
    else
        return false;
    return true;
}

std::string GlRendererName(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    // Comparing six characters also admits SDL's "opengles" and "opengles2"; glGetString needs a
    // current context.
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

bool IsSoftwareRasteriser(std::string_view glRenderer)
{
    // A case-sensitive substring search, so "llvmpipe (LLVM 15.0.6, 256 bits)" matches; the empty
    // name of a non-OpenGL renderer matches nothing, and that renderer is kept.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string_view::npos)
            return true;
    return false;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, RendererChoice choice)
{
    if (choice == RendererChoice::Software)
        return CreateSoftware(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer != nullptr && choice == RendererChoice::Auto) {
        const std::string gl = GlRendererName(renderer);
        if (IsSoftwareRasteriser(gl)) {
            spdlog::info("OpenGL draws on the CPU here ({}): SDL's software renderer instead", gl);
            // SDL allows one renderer per window, so this one must go before CreateSoftware can
            // succeed.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    return renderer != nullptr ? renderer : CreateSoftware(window);
}

} // namespace engine
