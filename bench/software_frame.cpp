// The busy main screen (full board, six cars driving, a toast and the shop dialog open) drawn by
// SDL's software renderer at 720 x 1280, against its floor in the same run: the same sprites
// copied once each, unscaled. Frames: drawn whole by the composer (fills, covered layers left
// out, stretched pictures kept); drawn whole as submitted (every call straight to SDL, as before);
// and the steady frame of a running game, where the cars moved since the last one. Beside them,
// what the composer's own blending costs a pixel, by kind and by pixels at a time.
#include "support/BusyGame.h"

#include "engine/app/ViewSystem.h"
#include "engine/render/FrameComposer.h"
#include "engine/render/RowBlender.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

class BusyScreen {
public:
    explicit BusyScreen(bool dialog)
    {
        mView = mGame.AddHeadlessView();
        mGame.Start(6);
        mGame.ToMain(8);
        if (dialog) {
            Vornhal::MessageManager::Instance()->PopMessage("Coins are not enought!");
            Vornhal::DialogManager::Instance()->PopDialog(Vornhal::DialogID::Shop);
            mGame.Frames(60);
        }
        mView->Render(); // textures, text and stretches made, as in a running game
        mView->Render();
    }
    engine::ViewSystem& View() { return *mView; }
    void Frame() { mGame.Frames(1); }
    void DrawWhole() { mGame.DrawWhole(); }

    // Milliseconds to copy each textured command's picture once at its own size, onto the
    // same target.
    double Floor()
    {
        const engine::DrawList& list = mView->Composer().Last();
        constexpr int kRounds = 20;
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < kRounds; ++round)
            for (const engine::DrawCommand& c : list.Commands()) {
                if (c.kind == engine::DrawCommand::Kind::Fill || !c.texture)
                    continue;
                const SDL_Rect src = c.kind == engine::DrawCommand::Kind::Copy
                                         ? c.src
                                         : SDL_Rect{0, 0, c.texture.width, c.texture.height};
                const SDL_Rect dst{c.bounds.x0, c.bounds.y0, src.w, src.h};
                SDL_SetTextureColorMod(c.texture.handle, c.colour.r, c.colour.g, c.colour.b);
                SDL_SetTextureAlphaMod(c.texture.handle, c.colour.a);
                SDL_RenderCopy(mView->Renderer(), c.texture.handle, &src, &dst);
            }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        mView->Composer().Invalidate();
        return ms / kRounds;
    }

private:
    BusyGame mGame;
    engine::ViewSystem* mView = nullptr;
};

using Clock = std::chrono::steady_clock;

// The floor and the frame's mean against it.
void Report(benchmark::State& state, BusyScreen& screen, double floorMs, Clock::duration spent)
{
    const double ms = std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorMs;
    state.counters["x_floor"] = ms / floorMs;
    state.counters["commands"] = static_cast<double>(screen.View().Composer().Last().Commands().size());
}

// Arg: 1 with the toast and the shop dialog open.
void BM_FrameWhole(benchmark::State& state)
{
    BusyScreen screen(state.range(0) == 1);
    const double floorMs = screen.Floor();
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        screen.DrawWhole();
        spent += Clock::now() - start;
    }
    Report(state, screen, floorMs, spent);
}
BENCHMARK(BM_FrameWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameAsSubmitted(benchmark::State& state)
{
    BusyScreen screen(state.range(0) == 1);
    const double floorMs = screen.Floor();
    screen.View().Composer().SetPlain(true);
    screen.View().Render();
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        screen.View().Composer().Invalidate(); // drawn though nothing changed
        screen.View().Render();
        spent += Clock::now() - start;
    }
    Report(state, screen, floorMs, spent);
}
BENCHMARK(BM_FrameAsSubmitted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of game logic and its drawing, the cars having moved.
void BM_FrameRunning(benchmark::State& state)
{
    BusyScreen screen(state.range(0) == 1);
    const double floorMs = screen.Floor();
    screen.View().Render();
    double pixels = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        screen.Frame();
        screen.View().Render();
        spent += Clock::now() - start;
        pixels += static_cast<double>(screen.View().Composer().DrawnPixels());
    }
    Report(state, screen, floorMs, spent);
    state.counters["drawn_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameRunning)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Looking at a frame when nothing has changed: skipped on the change mark (`/0`), or recorded and
// compared with the last anyway, as the mark check does (`/1`).
void BM_FrameUnchanged(benchmark::State& state)
{
    BusyScreen screen(state.range(0) == 1);
    const double floorMs = screen.Floor();
    screen.View().SetMarkCheck(state.range(1) == 1 ? engine::ViewSystem::MarkCheck::Log
                                                   : engine::ViewSystem::MarkCheck::Off);
    screen.View().Render();
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(screen.View().Render());
        spent += Clock::now() - start;
    }
    Report(state, screen, floorMs, spent);
}
BENCHMARK(BM_FrameUnchanged)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond)->UseRealTime();

// One frame of game logic alone, for scale.
void BM_LogicFrame(benchmark::State& state)
{
    BusyScreen screen(false);
    for (auto _ : state)
        screen.Frame();
}
BENCHMARK(BM_LogicFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Rows of 400 pixels, 100 of them (an area a frame redraws), blended onto an ARGB8888 target.
// Args: what, and 1, 4 or 8 pixels at a time. What: 0 a translucent fill; 1 the same fill as a
// picture of its one texel (how fills were blended before); 2 an opaque fill; 3 a tinted copy of
// texels of every alpha; 4 a tinted copy of a picture mostly clear, as text is.
void BM_BlendRows(benchmark::State& state)
{
    constexpr int kW = 400;
    constexpr int kH = 100;
    const auto width = state.range(1) == 8   ? engine::RowBlender::Width::Eight
                       : state.range(1) == 4 ? engine::RowBlender::Width::Four
                                             : engine::RowBlender::Width::One;
    const engine::RowBlender rows(width);
    if (rows.Used() != width) {
        state.SkipWithError("not on this CPU");
        return;
    }
    std::mt19937 random(5);
    std::vector<std::uint32_t> target(kW * kH);
    for (std::uint32_t& p : target)
        p = random() | 0xFF000000u;
    std::vector<std::uint32_t> texels(kW * kH);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        const bool clear = state.range(0) == 4 && (i % kW) % 40 >= 12;
        texels[i] = clear ? random() & 0xFFFFFFu : random();
    }
    const SDL_Color colour{40, 90, 200, state.range(0) == 2 ? Uint8{255} : Uint8{150}};
    const SDL_Color tint{255, 226, 122, 200};
    const std::vector<std::uint32_t> texel(kW, (std::uint32_t{colour.a} << 24) | (std::uint32_t{colour.r} << 16) |
                                                   (std::uint32_t{colour.g} << 8) | colour.b);
    for (auto _ : state) {
        for (int y = 0; y < kH; ++y) {
            std::uint32_t* row = target.data() + y * kW;
            switch (state.range(0)) {
            case 1:
                rows.Copy(row, texel.data(), kW, {255, 255, 255, 255}, true);
                break;
            case 3:
            case 4:
                rows.Copy(row, texels.data() + y * kW, kW, tint, true);
                break;
            default:
                rows.Fill(row, kW, colour, true);
            }
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_px"] = benchmark::Counter(static_cast<double>(kW * kH) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BlendRows)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 4, 8}})->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
