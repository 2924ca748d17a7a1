// The board's view as the main scene shows it, on the shipped tables, templates and sprites: a
// full board with six cars driving round the track and their earnings pop-ups. One frame of the
// game (view, running cars, services), and that frame drawn by the software renderer.
#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/render/FrameComposer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"
#include "game/GameComponents.h"
#include "game/board/PlayController.h"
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

namespace {

using Vornhal::PlaceType;

// Player level 20, the tutorial done, twelve cars of levels 5 to 16, six of them on the track;
// the board view started and every running car on its way.
class BoardScreen {
public:
    BoardScreen() : mApp(std::make_unique<engine::Application>())
    {
        Vornhal::SingletonHost::Attach(*mApp);
        Vornhal::TimeHelper::SetWallClock(&mApp->Wall());
        Vornhal::GameDataLoaders::Install();
        Vornhal::ConfigService::Instance()->Load();
        Vornhal::LocalCache::SetInt(Vornhal::LocalCache::Level, 20);
        Vornhal::LocalCache::SetInt(Vornhal::LocalCache::GuideTrack, 1);
        std::map<int, GameData::CarData> cars;
        for (int place = 0; place < 12; ++place) {
            GameData::CarData car(place, PlaceType::Car, 5 + place);
            car.effective = place < 6;
            car.SetCount(0.1f * static_cast<float>(place));
            cars.emplace(place, car);
        }
        Vornhal::LocalCache::SetString(Vornhal::LocalCache::Cars, GameData::CarData::SaveBoard(cars));
        Vornhal::PlayerService::Instance()->Load();
        Vornhal::ItemService::Instance()->Load();
        Vornhal::PlayService::Instance()->Load();
        Vornhal::RegisterGameComponents(mApp->Registry());
        auto view = engine::ViewSystem::CreateHeadless(*mApp, 720, 1280);
        mView = view.get();
        mApp->AddSystem(std::move(view));
        engine::GameObject& canvas = mApp->Objects().CreateObject("Canvas");
        mApp->Templates().Instantiate("Prefabs/Board/Board", &canvas);
        for (int i = 0; i < 120; ++i)
            mApp->RunFrame(1.0 / 60.0);
    }
    ~BoardScreen()
    {
        mApp.reset();
        Vornhal::TimeHelper::SetWallClock(nullptr);
        Vornhal::SingletonHost::Detach();
    }

    bool Ready() const
    {
        const auto* board = Vornhal::PlayController::Instance();
        return board != nullptr && board->CarItems().size() == 12 && board->RunningCars().size() == 6;
    }
    engine::Application& App() { return *mApp; }
    engine::ViewSystem& View() { return *mView; }

private:
    std::unique_ptr<engine::Application> mApp;
    engine::ViewSystem* mView = nullptr;
};

// The frame without drawing (the headless view draws only on a screenshot).
void BoardViewFrame(benchmark::State& state)
{
    BoardScreen screen;
    if (!screen.Ready()) {
        state.SkipWithError("the board did not start with twelve cars and six running");
        return;
    }
    for (auto _ : state)
        screen.App().RunFrame(1.0 / 60.0);
}
BENCHMARK(BoardViewFrame)->Unit(benchmark::kMicrosecond);

void BoardViewDraw(benchmark::State& state)
{
    BoardScreen screen;
    if (!screen.Ready()) {
        state.SkipWithError("the board did not start with twelve cars and six running");
        return;
    }
    screen.View().Render(); // sprites and text rasterised once, as in a running game
    for (auto _ : state) {
        screen.App().RunFrame(1.0 / 60.0);
        screen.View().Composer().Invalidate(); // the whole frame, as this figure always was
        screen.View().Render();
    }
}
BENCHMARK(BoardViewDraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
