// The wheel, work, missions and assistants as the game calls them: a day's count (stored at once,
// on every merge and purchase), the missions' red-tag check over the shipped task table, the
// assistants' unlock check after a level-up, and the three loads of the start-up.
#include "engine/app/Application.h"
#include "game/board/PlayService.h"
#include "game/data/ConfigService.h"
#include "game/data/GameDataLoaders.h"
#include "game/foundation/SingletonHost.h"
#include "game/foundation/TimeHelper.h"
#include "game/services/AssistantServices.h"
#include "game/services/ItemService.h"
#include "game/services/MainService.h"
#include "game/services/MissionService.h"
#include "game/services/PlayerService.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace {

using namespace Vornhal;

// The game's services on the shipped tables and a private store, loaded as the start-up does.
class LoadedGame {
public:
    explicit LoadedGame(int level)
    {
        spdlog::set_level(spdlog::level::warn);
        SingletonHost::Attach(*mApp);
        TimeHelper::SetWallClock(&mApp->Wall());
        GameDataLoaders::Install();
        ConfigService::Instance()->Load();
        PlayerService::Instance()->Load();
        PlayerService::Instance()->SetLevel(level);
        ItemService::Instance()->Load();
        PlayService::Instance()->Load();
        LoadProgression();
    }
    ~LoadedGame()
    {
        mApp.reset(); // the services' last stores go to the store before it is detached
        TimeHelper::SetWallClock(nullptr);
        SingletonHost::Detach();
    }
    LoadedGame(const LoadedGame&) = delete;
    LoadedGame& operator=(const LoadedGame&) = delete;

    static void LoadProgression()
    {
        MainService::Instance()->Load();
        MissionService::Instance()->Load();
        AssistantServices::Instance()->Load();
    }

private:
    std::unique_ptr<engine::Application> mApp = std::make_unique<engine::Application>();
};

void BM_CountDailyOnce(benchmark::State& state)
{
    LoadedGame game(5);
    auto& missions = *MissionService::Instance();
    for (DailyType type : {DailyType::BuyTimes, DailyType::StickTimes, DailyType::VideoTimes, DailyType::BoxTimes})
        missions.CountDailyOnce(type);
    for (auto _ : state)
        missions.CountDailyOnce(DailyType::MergeTimes);
}
BENCHMARK(BM_CountDailyOnce)->Unit(benchmark::kMicrosecond);

void BM_HasMissionRewardNoneReady(benchmark::State& state)
{
    LoadedGame game(1);
    auto& missions = *MissionService::Instance();
    // Login counts at once: collect those so the walk goes through the whole table.
    for (const auto& mission : ConfigService::Instance()->taskData.TaskProperties())
        if (missions.CurrentValue(mission) >= mission.achieveValue)
            missions.RewardMission(mission);
    for (auto _ : state)
        benchmark::DoNotOptimize(missions.HasMissionReward());
}
BENCHMARK(BM_HasMissionRewardNoneReady)->Unit(benchmark::kMicrosecond);

void BM_UnlockCheckWithEveryLevelAssistantUnlocked(benchmark::State& state)
{
    LoadedGame game(99);
    auto& assistants = *AssistantServices::Instance();
    for (auto _ : state)
        assistants.OnRefreshSkill({});
}
BENCHMARK(BM_UnlockCheckWithEveryLevelAssistantUnlocked)->Unit(benchmark::kMicrosecond);

void BM_LoadWheelMissionsAndAssistants(benchmark::State& state)
{
    LoadedGame game(99);
    MainService::Instance()->DoWork(2001);
    MissionService::Instance()->TakeSign();
    for (int i = 0; i < 10; ++i)
        MissionService::Instance()->CountDailyOnce(DailyType::MergeTimes);
    for (auto _ : state)
        LoadedGame::LoadProgression();
}
BENCHMARK(BM_LoadWheelMissionsAndAssistants)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
