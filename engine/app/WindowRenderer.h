#pragma once

#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// Which renderer a window gets. Setting "renderer":
//   auto         the accelerated one, unless it is a software rasteriser behind OpenGL (Mesa's
//                llvmpipe or softpipe on a machine without a GPU): SDL's software renderer then,
//                which draws the same frames for much less
//   software     SDL's software renderer
//   accelerated  the accelerated one, whatever draws behind it
enum class RendererChoice { Auto, Software, Accelerated };

// None for an unknown name.
bool ParseRendererChoice(std::string_view name, RendererChoice& choice);

// A renderer for `window` as chosen (falling back to software when no accelerated one opens);
// null when none opens. The software one draws straight into the window's pixels.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, RendererChoice choice);

// The OpenGL renderer string of an OpenGL renderer ("llvmpipe (LLVM 15.0.6, 256 bits)"), else "".
std::string GlRendererName(SDL_Renderer* renderer);
// True for the names of Mesa's rasterisers that run on the CPU.
bool IsSoftwareRasteriser(std::string_view glRenderer);

} // namespace engine
