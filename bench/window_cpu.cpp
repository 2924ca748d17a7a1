// The windowed game's CPU over 20 s (PARKFUSE_BENCH_SECONDS) on the main screen, against its
// floor in the same run: an empty window of the same size and renderer presented at the rate the
// game presented. Cases: a full board with six cars driving; the full board parked (no car on
// the track: the parked cars still pop their earnings every second and the screen's hints bob);
// nothing moving (an empty board, the hints' animations stopped); each with the shop dialog open. A real window: on the display of $DISPLAY, or on an Xvfb this program starts when
// there is none. CPU is the whole process's (every thread: the renderer's too), sound is off.
#include "support/BusyGame.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSystem.h"
#include "engine/app/FrameClock.h"
#include "engine/app/ViewSystem.h"
#include "engine/app/WindowRenderer.h"
#include "engine/app/WindowedRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneManager.h"
#include "game/board/EffectManager.h"
#include "game/display/DialogManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr double kSettle = 8; // seconds of "Main" before measuring: every track car has set off

double Seconds()
{
    return std::getenv("PARKFUSE_BENCH_SECONDS") != nullptr ? std::atof(std::getenv("PARKFUSE_BENCH_SECONDS")) : 20.0;
}

double CpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

// An X server for the run when there is no display.
class Display {
public:
    Display()
    {
        if (std::getenv("DISPLAY") != nullptr)
            return;
        for (int n = 91; n < 120 && mPid <= 0; ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            const std::string display = ":" + std::to_string(n);
            mPid = fork();
            if (mPid == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100 && !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            setenv("DISPLAY", display.c_str(), 1);
        }
    }
    ~Display()
    {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }

private:
    pid_t mPid = -1;
};

// Watches the running game: opens the dialog once "Main" has settled, measures, then quits.
class Stopwatch final : public engine::EngineSystem {
public:
    Stopwatch(bool dialog, bool still, double seconds) : mDialog(dialog), mStill(still), mSeconds(seconds) {}
    void OnEndOfFrame(engine::Application& app) override
    {
        if (app.Scenes().ActiveScene() != "Main")
            return;
        const auto now = Clock::now();
        if (mMainAt == Clock::time_point{}) {
            mMainAt = now;
            if (mStill)
                StopAnimations(app);
            if (mDialog)
                Vornhal::DialogManager::Instance()->PopDialog(Vornhal::DialogID::Shop);
        }
        auto* view = engine::ViewSystem::Of(app);
        if (mStart == Clock::time_point{} && now - mMainAt >= std::chrono::duration<double>(kSettle)) {
            if (mStill)
                StopAnimations(app); // again: the assistant's unlock on "Main" starts them anew
            mStart = now;
            mCpu = CpuSeconds();
            mPresented = view->Presented();
        }
        if (mStart != Clock::time_point{} && now - mStart >= std::chrono::duration<double>(mSeconds)) {
            wall = std::chrono::duration<double>(now - mStart).count();
            cpu = CpuSeconds() - mCpu;
            presented = static_cast<double>(view->Presented() - mPresented);
            renderer = view->RendererName();
            app.RequestQuit();
        }
    }
    double wall = 0;
    double cpu = 0;
    double presented = 0;
    std::string renderer;

private:
    // The hints over the top bar bob and pulse for ever, and every ten seconds a kiss flies to the
    // assistant and bursts into stars: stopped, nothing on the screen moves.
    static void StopAnimations(engine::Application& app)
    {
        if (Vornhal::EffectManager* effects = Vornhal::EffectManager::Instance())
            effects->StopRoutines();
        for (const char* path : {"Canvas/TopBar/cashGuide", "Canvas/TopBar/buttonAssistant", "Canvas/TopBar/CoinPill/Icon"})
            if (engine::GameObject* node = app.Objects().FindByPath(path))
                if (auto* animator = node->GetComponent<engine::Animator>())
                    animator->SetEnabled(false);
    }

    bool mDialog;
    bool mStill;
    double mSeconds;
    Clock::time_point mMainAt{};
    Clock::time_point mStart{};
    double mCpu = 0;
    std::uint64_t mPresented = 0;
};

// CPU share of an empty window presented `rate` times a second for `seconds`.
double EmptyWindow(double rate, double seconds, const std::string& choiceName)
{
    engine::RendererChoice choice = engine::RendererChoice::Auto;
    engine::ParseRendererChoice(choiceName, choice);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window != nullptr ? engine::CreateWindowRenderer(window, choice) : nullptr;
    if (renderer == nullptr)
        return -1;
    const auto start = Clock::now();
    const double cpu = CpuSeconds();
    auto nextPresent = start;
    auto nextPoll = start;
    const auto poll = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto interval = rate > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate))
                                   : Clock::duration::max() / 4;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        if (Clock::now() >= nextPresent) {
            SDL_SetRenderDrawColor(renderer, 24, 28, 40, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            nextPresent += interval;
        }
        nextPoll += poll;
        std::this_thread::sleep_until(std::min(nextPoll, nextPresent));
    }
    const double share = (CpuSeconds() - cpu) / std::chrono::duration<double>(Clock::now() - start).count();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return share;
}

// Args: 0 cars driving, 1 parked, 2 nothing moving; dialog open (0/1); renderer setting (0 auto,
// 1 accelerated).
void BM_WindowCpu(benchmark::State& state)
{
    static Display display;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string choice = state.range(2) == 1 ? "accelerated" : "auto";
    Stopwatch* watch = nullptr;
    for (auto _ : state) {
        BusyGame game;
        game.App().Config().Set("renderer", choice);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no display");
            return;
        }
        auto view = engine::ViewSystem::OpenWindow(game.App(), kWidth, kHeight);
        if (!view) {
            state.SkipWithError("no window");
            return;
        }
        game.App().AddSystem(std::move(view));
        watch = &static_cast<Stopwatch&>(
            game.App().AddSystem(std::make_unique<Stopwatch>(state.range(1) == 1, state.range(0) == 2, Seconds())));
        game.Start(state.range(0) == 0 ? 6 : 0, true, state.range(0) == 2 ? 0 : 12);
        engine::WindowedRunner(game.App(), kWidth, kHeight).Run();
        state.counters["cpu_pct"] = 100.0 * watch->cpu / watch->wall;
        state.counters["presents_per_s"] = watch->presented / watch->wall;
        state.SetLabel(watch->renderer);
    }
    const double floor = EmptyWindow(state.counters["presents_per_s"], Seconds(), choice);
    state.counters["floor_pct"] = 100.0 * floor;
    state.counters["x_floor"] = floor > 0 ? state.counters["cpu_pct"] / (100.0 * floor) : 0.0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WindowCpu)
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({0, 1, 0})
    ->Args({2, 1, 0})
    ->Args({0, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
BENCHMARK_MAIN();
