// One frame of 300 sprites and 100 labels drawn by the software renderer at 720 x 1280.
#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/render/FrameComposer.h"
#include "engine/scene/TemplateFactory.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// Positions, sprites and texts depend on the index alone, so every run draws the same picture and
// timings stay comparable.
nlohmann::json Scene()
{
    auto children = nlohmann::json::array();
    for (int i = 0; i < 300; ++i) {
        // Stepping and wrapping scatters the sprites without a random source: sprite 20 lands at x
        // = 740 % 640 = 100 and y = 1060.
        const float x = static_cast<float>((i * 37) % 640);
        const float y = static_cast<float>((i * 53) % 1200);
        children.push_back({{"name", "Sprite" + std::to_string(i)},
                            {"rect", {{"anchors", {0, 0, 0, 0}}, {"pivot", {0, 0}}, {"pos", {x, y}}, {"size", {96, 72}}}},
                            {"components", {{{"type", "Image"}, {"sprite", i % 2 == 0 ? "gallery_car" : "gallery_coin"}}}}});
    }
    for (int i = 0; i < 100; ++i) {
        // Rows are 12 apart but 40 high, so neighbouring labels overlap; the last starts at 99 *
        // 12 = 1188, and wrapping would begin at label 104.
        const float y = static_cast<float>((i * 12) % 1240);
        children.push_back({{"name", "Label" + std::to_string(i)},
                            {"rect", {{"anchors", {0, 0, 0, 0}}, {"pivot", {0, 0}}, {"pos", {20, y}}, {"size", {400, 40}}}},
                            {"components", {{{"type", "Label"}, {"text", "Car " + std::to_string(i) + " 340/秒"}, {"fontSize", 28}}}}});
    }
    return {{"name", "Canvas"}, {"children", children}};
}

void BM_DrawFrame(benchmark::State& state)
{
    engine::Application app;
    auto view = engine::ViewSystem::CreateHeadless(app, 720, 1280);
    // Taken before the move below empties the unique_ptr; the application then owns the view, so
    // this pointer must not outlive it.
    engine::ViewSystem* system = view.get();
    app.AddSystem(std::move(view));
    app.Templates().InstantiateNode(Scene(), "bench");
    system->Render(); // textures and text rasterised once, as in a running game
    // No RunFrame here, so the figure holds drawing without the game's per-frame updates.
    for (auto _ : state) {
        system->Composer().Invalidate(); // the whole frame, not what changed
        system->Render();
    }
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
