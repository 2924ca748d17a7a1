// The whole game in-process on the shipped assets, offline: the time from a new application to the
// first frame of "Main" (the loading bar's fixed frames run flat out and are counted apart), one frame
// of "Main" with a full board, six cars on the track and the confirm box open (logic alone, and with
// the software draw at 720 x 1280), the resident memory of the running game, and the store write of
// the full board.
#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/render/FrameComposer.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/GameStartup.h"
#include "game/data/CarData.h"
#include "game/persistence/LocalCache.h"
#include "game/ui/framework/MessageManager.h"

#include "../tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double kDt = 1.0 / 60.0;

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
        engine::ApplicationParts parts;
        std::string error;
        parts.prefs = engine::PrefStore::Open(mDir / "prefs.sqlite3", error);
        if (!parts.prefs)
            std::abort();
        parts.settings.Set("no_backend", "true");
        parts.settings.Set("ads_interstitial_length", "0");
        parts.seed = 1;
        mApp = std::make_unique<engine::Application>(std::move(parts));
        if (draw) {
            auto view = engine::ViewSystem::CreateHeadless(*mApp, 720, 1280);
            mView = view.get();
            mApp->AddSystem(std::move(view));
        }
        Vornhal::RegisterGameComponents(mApp->Registry());
        Vornhal::StartGame(*mApp);
        Vornhal::LocalCache::SetInt(Vornhal::LocalCache::Level, 20);
        std::map<int, GameData::CarData> cars;
        for (int place = 0; place < 12; ++place) {
            GameData::CarData car(place, Vornhal::PlaceType::Car, 5 + place);
            car.effective = place < 6;
            cars.emplace(place, car);
        }
        Vornhal::LocalCache::SetString(Vornhal::LocalCache::Cars, GameData::CarData::SaveBoard(cars));
        mApp->Scenes().LoadScene("Loading");
    }

    // Frames until "Main" has run one; their count.
    int ToMain()
    {
        int frames = 0;
        while (mApp->Scenes().ActiveScene() != "Main" && frames < 10000) {
            Frame();
            ++frames;
        }
        Frame();
        return frames + 1;
    }
    void Frame() { mApp->RunFrame(kDt); }
    // Headless views draw on demand only, as a screenshot asks.
    void Draw()
    {
        if (mView != nullptr) {
            mView->Composer().Invalidate(); // the whole frame, as this figure always was
            mView->Render();
        }
    }

private:
    testing_support::TempFolder mDir;
    std::unique_ptr<engine::Application> mApp;
    engine::ViewSystem* mView = nullptr;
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
