// The whole game in-process on the shipped assets, offline: the time from a new application to the
// first frame of "Main" (the loading bar's fixed frames run flat out and are counted apart), one frame
// of "Main" with a full board, six cars on the track and the confirm box open (logic alone, and with
// the software draw at 720 x 1280), the resident memory of the running game, and the store write of
// the full board.
#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/display/MessageManager.h"
#include "game/persistence/LocalCache.h"

#include "support/BusyGame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Kilobytes of resident memory of this process.
double ResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6);
    return 0;
}

// A started game whose store holds level 20 and a full board with six cars on the track.
class RunningGame {
public:
    explicit RunningGame(bool draw)
    {
        if (draw)
            mGame.AddHeadlessView();
        mGame.Start(6);
    }

    // Frames until "Main" has run one; their count.
    int ToMain()
    {
        int frames = 0;
        while (mGame.App().Scenes().ActiveScene() != "Main" && frames < 10000) {
            Frame();
            ++frames;
        }
        Frame();
        return frames + 1;
    }
    void Frame() { mGame.Frames(1); }
    // Headless views draw on demand only, as a screenshot asks; the whole frame, as this figure
    // always was.
    void Draw()
    {
        if (mGame.View() != nullptr)
            mGame.DrawWhole();
    }

private:
    BusyGame mGame;
};

void StartToFirstMainFrame(benchmark::State& state)
{
    int frames = 0;
    for (auto _ : state) {
        RunningGame game(false);
        frames = game.ToMain();
        state.PauseTiming();
        benchmark::DoNotOptimize(frames);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(StartToFirstMainFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The fixed frames of the loading bar alone, so that they can be taken off the start figure.
void LoadingBarFrames(benchmark::State& state)
{
    RunningGame game(false);
    for (auto _ : state)
        game.Frame();
}
BENCHMARK(LoadingBarFrames)->Unit(benchmark::kMicrosecond)->Iterations(100);

// Arg 0: logic alone; 1: with the software draw at 720 x 1280.
void MainFrameFullBoardDialogOpen(benchmark::State& state)
{
    RunningGame game(state.range(0) == 1);
    game.ToMain();
    for (int i = 0; i < 120; ++i)
        game.Frame();
    Vornhal::MessageManager::Instance()->PopConfirm("Spend 2000 diamonds on a speed-up?", "OK", [] {});
    game.Frame();
    game.Draw(); // textures and text rasterised once, as in a running game
    for (auto _ : state) {
        game.Frame();
        game.Draw();
    }
    state.counters["rss_MB"] = ResidentKb() / 1024.0;
}
BENCHMARK(MainFrameFullBoardDialogOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The largest write a move makes: the full board under "Cars" (JSON, cipher, commit).
void StoreTheFullBoard(benchmark::State& state)
{
    RunningGame game(false);
    game.ToMain();
    const std::string board = Vornhal::LocalCache::GetString(Vornhal::LocalCache::Cars, "{}");
    for (auto _ : state)
        Vornhal::LocalCache::SetString(Vornhal::LocalCache::Cars, board);
    state.counters["bytes"] = static_cast<double>(board.size());
}
BENCHMARK(StoreTheFullBoard)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
