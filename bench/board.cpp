// The board as the game runs it, on the shipped tables and a real preference store: a merge
// through CheckMove with its stores, and one frame of the services with a full board and six
// cars on the track (an ordinary frame, and a frame that pays out).
#include "engine/app/Application.h"
#include "game/board/PlayService.h"
#include "game/data/CarData.h"
#include "game/data/ConfigService.h"
#include "game/data/GameDataLoaders.h"
#include "game/foundation/SingletonHost.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/LocalCache.h"
#include "game/services/ItemService.h"
#include "game/services/PlayerService.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

using Vornhal::PlaceType;

// An application with the services loaded in the start-up's order on `board` at player level 20.
class Game {
public:
    explicit Game(const std::map<int, GameData::CarData>& board) : mApp(std::make_unique<engine::Application>())
    {
        Vornhal::SingletonHost::Attach(*mApp);
        Vornhal::TimeHelper::SetWallClock(&mApp->Wall());
        Vornhal::GameDataLoaders::Install();
        Vornhal::ConfigService::Instance()->Load();
        Vornhal::LocalCache::SetInt(Vornhal::LocalCache::Level, 20);
        auto cars = board;
        Vornhal::LocalCache::SetString(Vornhal::LocalCache::Cars, GameData::CarData::SaveBoard(cars));
        Vornhal::PlayerService::Instance()->Load();
        Vornhal::ItemService::Instance()->Load();
        Vornhal::PlayService::Instance()->Load();
    }
    // The services go with the application, while it is still attached (their last stores).
    ~Game()
    {
        mApp.reset();
        Vornhal::TimeHelper::SetWallClock(nullptr);
        Vornhal::SingletonHost::Detach();
    }

    engine::Application& App() { return *mApp; }

private:
    std::unique_ptr<engine::Application> mApp;
};

void CheckMoveMergeWithStores(benchmark::State& state)
{
    std::map<int, GameData::CarData> pair = {{0, GameData::CarData(0, PlaceType::Car, 3)},
                                             {1, GameData::CarData(1, PlaceType::Car, 3)}};
    Game game(pair);
    auto& board = *Vornhal::PlayService::Instance();
    const std::string stored = GameData::CarData::SaveBoard(pair);
    for (auto _ : state) {
        state.PauseTiming();
        Vornhal::LocalCache::SetString(Vornhal::LocalCache::Cars, stored);
        board.Load();
        state.ResumeTiming();
        if (board.CheckMove(0, 1) != Vornhal::MoveResult::Merge) {
            state.SkipWithError("the drop was not a merge");
            break;
        }
    }
}
BENCHMARK(CheckMoveMergeWithStores);

std::map<int, GameData::CarData> FullBoardSixOnTheTrack()
{
    std::map<int, GameData::CarData> cars;
    for (int place = 0; place < 12; ++place) {
        GameData::CarData car(place, PlaceType::Car, 5 + place);
        car.effective = place < 6;
        cars.emplace(place, car);
    }
    return cars;
}

// dt 1/60: an ordinary frame (a payout in one frame of sixty); dt 1: every frame pays out.
void FrameFullBoard(benchmark::State& state)
{
    Game game(FullBoardSixOnTheTrack());
    const double dt = state.range(0) == 0 ? 1.0 / 60.0 : 1.0;
    for (auto _ : state)
        game.App().RunFrame(dt);
    benchmark::DoNotOptimize(Vornhal::ItemService::Instance()->Coins());
}
BENCHMARK(FrameFullBoard)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
