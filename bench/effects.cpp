// Per-frame cost of the effects: particles, tweens and named animations.
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace {

constexpr float kFrame = 1.f / 60.f;

// One emitter holding about state.range(0) live particles (continuous, 1 s lives).
void BM_ParticleFrame(benchmark::State& state)
{
    engine::Application app;
    auto& emitter = app.Objects().CreateObject("Effect").AddComponent<engine::ParticleEmitter>();
    emitter.mPlayOnStart = false;
    emitter.mLoop = true;
    emitter.mRate = static_cast<float>(state.range(0));
    emitter.mMaxParticles = static_cast<int>(state.range(0)) * 2;
    emitter.mGravity = {0.f, 300.f};
    emitter.mEndColor = {255, 255, 255, 0};
    emitter.mSeed = 1;
    emitter.Play();
    for (int i = 0; i < 120; ++i)
        emitter.Simulate(kFrame);
    for (auto _ : state)
        emitter.Simulate(kFrame);
    state.counters["particles"] = static_cast<double>(emitter.Particles().size());
}
BENCHMARK(BM_ParticleFrame)->Arg(200)->Arg(2000);

// A frame of the whole application with N objects each running a move+scale sequence.
void BM_TweenFrame(benchmark::State& state)
{
    engine::Application app;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < state.range(0); ++i)
        objects.push_back(&app.Objects().CreateObject("Card"));
    // Long enough to outlast every iteration the benchmark runs.
    for (auto* o : objects)
        engine::RunTween(*o, engine::Sequence(engine::MoveAnchoredTo(*o, {100, 50}, 1e6f), engine::ScaleTo(*o, 2.f, 1e6f)));
    for (auto _ : state)
        app.RunFrame(kFrame);
}
BENCHMARK(BM_TweenFrame)->Arg(500);

// A frame with N animators looping a four-track clip.
void BM_AnimatorFrame(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    engine::Application app;
    const auto clips = nlohmann::json::parse(R"({"Idle": {"loop": true, "tracks": {
        "position": [{"t": 0, "v": [0, 0]}, {"t": 0.5, "v": [0, -20]}, {"t": 1, "v": [0, 0]}],
        "scale": [{"t": 0, "v": 1}, {"t": 0.5, "v": 1.2}, {"t": 1, "v": 1}],
        "rotation": [{"t": 0, "v": 0}, {"t": 1, "v": 360}],
        "alpha": [{"t": 0, "v": 1}, {"t": 1, "v": 0.5}]}}})");
    for (int i = 0; i < state.range(0); ++i) {
        auto& object = app.Objects().CreateObject("Finger");
        auto& animator = object.AddComponent<engine::Animator>();
        std::string error;
        animator.AddClip(*engine::AnimationClip::Parse("Idle", clips.at("Idle"), error));
        animator.Play("Idle");
    }
    for (auto _ : state)
        app.RunFrame(kFrame);
}
BENCHMARK(BM_AnimatorFrame)->Arg(200);

} // namespace

BENCHMARK_MAIN();
