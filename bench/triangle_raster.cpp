// A turned car's two textured triangles (a 120 x 60 picture turned by 0.5 rad, blended, tinted
// or not) drawn onto a 450 x 800 surface by SDL's software renderer (SDL_RenderGeometry) and by
// TriangleRaster from the texels in memory: nanoseconds a pixel drawn. Arg 0: the surface's
// format (0 ARGB8888, 1 RGB888); arg 1: 1 for a tint with alpha.
#include "engine/render/TriangleRaster.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kTexW = 120;
constexpr int kTexH = 60;

// Both ways of drawing share one surface, one set of texels and one set of vertices, so their
// times differ only by the rasteriser. Nothing clears the surface between draws: each blends over
// what the last one left.
class Scene {
public:
    Scene(Uint32 format, bool tinted)
    {
        mTarget = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, format);
        mRenderer = SDL_CreateSoftwareRenderer(mTarget);
        // The fixed seed gives every run and both benchmarks the same texels.
        std::mt19937 random(3);
        mTexels.resize(kTexW * kTexH);
        for (std::uint32_t& t : mTexels)
            t = random() | (random() % 4 == 0 ? 0u : 0xFF000000u); // mostly opaque, as a car is
        mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTexW, kTexH);
        SDL_UpdateTexture(mTexture, nullptr, mTexels.data(), kTexW * 4);
        SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_BLEND);
        // The pitch is in bytes: 120 texels of 4 bytes make 480.
        mRaster = engine::TriangleRaster(mTexels.data(), kTexW, kTexH, kTexW * 4);
        // Opaque white leaves the texels as they are; the tint's alpha of 180 makes even opaque
        // texels blend.
        const SDL_Color colour = tinted ? SDL_Color{230, 200, 255, 180} : SDL_Color{255, 255, 255, 255};
        const float c = std::cos(0.5f);
        const float s = std::sin(0.5f);
        // Turns a corner about the picture's centre, then moves it to (200.3, 300.6): (60, 30)
        // lands near (238.6, 355.7), well inside the surface.
        const auto at = [&](float x, float y, float u, float v) {
            return SDL_Vertex{{200.3f + x * c - y * s, 300.6f + x * s + y * c}, colour, {u, v}};
        };
        const SDL_Vertex tl = at(-60, -30, 0, 0), tr = at(60, -30, 1, 0), br = at(60, 30, 1, 1), bl = at(-60, 30, 0, 1);
        mVertices = {tl, tr, br, tl, br, bl};
        // Needs the surface, the texels' size and the vertices, so it comes last.
        mPixels = CountPixels();
    }
    ~Scene()
    {
        // The texture goes before its renderer, which would free it too, and the surface last, as
        // the renderer draws into it.
        SDL_DestroyTexture(mTexture);
        SDL_DestroyRenderer(mRenderer);
        SDL_FreeSurface(mTarget);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void DrawSdl()
    {
        // One submission a triangle, as the composer gives them.
        SDL_RenderGeometry(mRenderer, mTexture, mVertices.data(), 3, nullptr, 0);
        SDL_RenderGeometry(mRenderer, mTexture, mVertices.data() + 3, 3, nullptr, 0);
        // SDL may queue geometry; the flush makes the drawing happen inside the timed span.
        SDL_RenderFlush(mRenderer);
    }
    void DrawOwn()
    {
        const SDL_Rect whole{0, 0, mTarget->w, mTarget->h};
        mRaster.Draw(mTarget, mVertices.data(), SDL_BLENDMODE_BLEND, whole);
        mRaster.Draw(mTarget, mVertices.data() + 3, SDL_BLENDMODE_BLEND, whole);
    }
    double Pixels() const { return mPixels; }

private:
    // The pixels the two triangles cover: drawn unblended from opaque texels onto zeros.
    double CountPixels()
    {
        SDL_FillRect(mTarget, nullptr, 0);
        // White texels stay non-zero under the tint, so a covered pixel can't be mistaken for the
        // zero background.
        const std::vector<std::uint32_t> opaque(mTexels.size(), 0xFFFFFFFFu);
        const engine::TriangleRaster marker(opaque.data(), kTexW, kTexH, kTexW * 4);
        const SDL_Rect whole{0, 0, mTarget->w, mTarget->h};
        marker.Draw(mTarget, mVertices.data(), SDL_BLENDMODE_NONE, whole);
        marker.Draw(mTarget, mVertices.data() + 3, SDL_BLENDMODE_NONE, whole);
        // Counting the surface afterwards takes a pixel on the shared diagonal once, even if both
        // triangles drew it.
        double count = 0;
        // Rows are stepped by the pitch in bytes, as it may exceed width times 4.
        for (int y = 0; y < mTarget->h; ++y)
            for (int x = 0; x < mTarget->w; ++x)
                count += reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(mTarget->pixels) + y * mTarget->pitch)[x] != 0 ? 1 : 0;
        return count;
    }

    SDL_Surface* mTarget = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    std::vector<std::uint32_t> mTexels;
    engine::TriangleRaster mRaster;
    std::array<SDL_Vertex, 6> mVertices{};
    double mPixels = 0;
};

template <bool kOwn>
void BM_TurnedCar(benchmark::State& state)
{
    // Built outside the loop, so its setup isn't timed.
    Scene scene(state.range(0) == 0 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888, state.range(1) == 1);
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if constexpr (kOwn)
            scene.DrawOwn();
        else
            scene.DrawSdl();
        spent += std::chrono::steady_clock::now() - start;
    }
    const double ns = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations());
    state.counters["pixels"] = scene.Pixels();
    // Time per iteration over pixels covered: 72000 ns over 7200 pixels would give 10.
    state.counters["ns_px"] = ns / scene.Pixels();
}

void BM_TurnedCarSdl(benchmark::State& state)
{
    BM_TurnedCar<false>(state);
}
void BM_TurnedCarOwn(benchmark::State& state)
{
    BM_TurnedCar<true>(state);
}
// The product runs four cases: each format, untinted and tinted.
BENCHMARK(BM_TurnedCarSdl)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnedCarOwn)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
