#pragma once

#include "engine/app/WallClock.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/ConfigService.h"
#include "game/data/GameDataLoaders.h"
#include "game/foundation/GameRandom.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimeHelper.h"
#include "support/AssetFolder.h"
#include "support/FreshGameData.h"
#include "support/GameApp.h"
#include "support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The economy's services on a real preference file, small data tables and a fake wall clock.
// Start() is a start of the game (a restart when one ran before: same store, same clock); the
// tables and the configuration are the test's own, written with Write() before Start().
class EconomyFixture : public FreshGameDataTest {
protected:
    // Eight levels: level L costs 100·4^(L-1) coins and 10·L diamonds, earns 2^(L-1) a second,
    // pays 100·L diamonds when first made, recycles for 10·L coins and doubles on the track.
    static std::string LevelTable(int levels = 8)
    {
        std::string rows;
        double cost = 100;
        double earn = 1;
        for (int level = 1; level <= levels; ++level, cost *= 4, earn *= 2) {
            if (!rows.empty())
                rows += ",";
            rows += "{\"level\":" + std::to_string(level) + ",\"name\":\"Car " + std::to_string(level) +
                    "\",\"buyCost1\":" + std::to_string(cost) + ",\"buyCost2\":" + std::to_string(10 * level) +
                    ",\"unlockLevel\":1,\"perEarn\":" + std::to_string(earn) +
                    ",\"upgradeReward\":" + std::to_string(100 * level) +
                    ",\"recyclePrice\":" + std::to_string(10 * level) + ",\"effectiveRate\":2,\"duration\":20}";
        }
        return "{\"_LevelProperties\":[" + rows + "]}";
    }

    EconomyFixture()
    {
        Vornhal::TimeHelper::SetWallClock(&clock);
        Write("Data/GameConfig.json", R"({"DefaultCoinAmount": 5000, "MaxLevel": 8})");
        Write("Data/LevelData.json", LevelTable());
        Write("Data/AwardsData.json",
              R"({"_AwardsProperties":[{"id":4001,"name":"Coins","awardsType":1,"awardsValue":300,"probability":1},)"
              R"({"id":4002,"name":"Diamonds","awardsType":2,"awardsValue":50,"probability":1}]})");
    }
    ~EconomyFixture() override
    {
        app.reset();
        recorders.clear();
        Vornhal::TimeHelper::SetWallClock(nullptr);
    }

    // Read after the test's own assets (the shipped templates and sprites, for views).
    std::vector<std::filesystem::path> extraAssetRoots;

    void Write(const std::string& relative, const std::string& text) { assets.Write(relative, text); }

    // A start of the game on the same store and clock: the previous run's application goes
    // first, then the configuration and tables load (the services themselves are not loaded).
    game_testing::GameApp& Start()
    {
        app.reset();
        heard.clear();
        recorders.clear();
        Vornhal::GameConfig::Destroy();
        std::string error;
        engine::ApplicationParts parts;
        parts.prefs = engine::PrefStore::Open(data.Path() / "prefs.sqlite3", error);
        parts.assetRoots = {assets.Root()};
        parts.assetRoots.insert(parts.assetRoots.end(), extraAssetRoots.begin(), extraAssetRoots.end());
        parts.seed = 7;
        app = std::make_unique<game_testing::GameApp>(std::move(parts));
        Vornhal::GameRandom::Seed(7);
        Vornhal::GameDataLoaders::Install();
        Vornhal::ConfigService::Instance()->Load();
        return *app;
    }

    // Runs frames of `dt` seconds, moving the wall clock with them.
    void Run(int frames, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(dt);
            (*app)->RunFrame(dt);
        }
    }

    // Records the notices named, with their payloads, in the order they arrive (this run only).
    struct Heard {
        std::string name;
        Vornhal::NoticeArgs args;
    };
    void Listen(std::initializer_list<std::string_view> names)
    {
        for (auto name : names) {
            recorders.push_back(std::make_unique<Recorder>(Recorder{std::string(name), &heard}));
            Vornhal::NotificationCenter::Instance()->On(name, {recorders.back().get(), &Recorder::OnNotice});
        }
    }
    std::vector<std::string> HeardNames() const
    {
        std::vector<std::string> names;
        for (const auto& h : heard)
            names.push_back(h.name);
        return names;
    }

    // 2026-12-24 10:00:00 local time.
    static std::chrono::system_clock::time_point Christmas()
    {
        return *engine::ParseLocalDateTime("2026-12-24T10:00:00");
    }

    engine::FakeWallClock clock{Christmas()};
    TempFolder data;
    AssetFolder assets;
    std::unique_ptr<game_testing::GameApp> app;
    std::vector<Heard> heard;

private:
    struct Recorder {
        std::string name;
        std::vector<Heard>* out;
        void OnNotice(const Vornhal::NoticeArgs& args) { out->push_back({name, args}); }
    };
    std::vector<std::unique_ptr<Recorder>> recorders;
};

} // namespace testing_support
