/*
 * Measures what one application frame costs when 2000 children of a single canvas each carry a
 * small per-frame component. One frame runs before the timed loop, so first-frame work stays out
 * of the figure.
 */
#include "engine/app/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <benchmark/benchmark.h>

namespace {

// A typical each-frame component: a timer that fires once a second.
class Ticker : public engine::Component {
public:
    int fired = 0;

protected:
    void OnFrame(float dt) override
    {
        mElapsed += dt;
        if (mElapsed >= 1.f) {
            // Subtracting instead of zeroing keeps the overshoot: 1.01 s leaves 0.01 s towards the
            // next firing.
            mElapsed -= 1.f;
            ++fired;
        }
    }

private:
    float mElapsed = 0.f;
};

void FrameOfObjects(benchmark::State& state)
{
    engine::Application app;
    engine::GameObject& canvas = app.Objects().CreateObject("Canvas");
    for (int i = 0; i < state.range(0); ++i)
        canvas.CreateChild("Object" + std::to_string(i)).AddComponent<Ticker>();
    app.RunFrame(1.0 / 60); // the starts
    for (auto _ : state)
        app.RunFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(FrameOfObjects)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
