#pragma once

#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/prefs/PrefStore.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsProperty.h"
#include "game/backend/UmengManager.h"
#include "game/display/MessageManager.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimeHelper.h"
#include "platform/ads/SimAdStage.h"
#include "support/FreshGameData.h"
#include "support/GameApp.h"
#include "support/TempFolder.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ads_testing {

inline Vornhal::AdsProperty Account(std::string platform, std::string appId, int weight = 10, int maxTimes = 20)
{
    const std::string id = appId;
    return Vornhal::AdsProperty(std::move(platform), std::move(appId), id + "-banner", id + "-interstitial",
                                id + "-video", id + "-native", weight, maxTimes);
}

// The real game's ads over the simulated networks, in a private application with a fake device
// clock. Loads take 0.2 s and videos 1 s unless a test's settings say otherwise.
class AdsFixture : public testing_support::FreshGameDataTest {
protected:
    void TearDown() override
    {
        app.reset();
        Vornhal::TimeHelper::SetWallClock(nullptr);
        FreshGameDataTest::TearDown();
    }

    // Starts the application with the given settings on top of the quick defaults.
    void Start(const std::map<std::string, std::string>& settings = {}, bool withView = false)
    {
        app.reset();
        std::string error;
        engine::ApplicationParts parts;
        parts.prefs = engine::PrefStore::Open(folder / "prefs.sqlite3", error);
        parts.wallClock = std::make_unique<engine::FakeWallClock>(engine::ParseLocalDateTime("2026-12-24T10:00:00").value());
        for (const char* network : {"admob", "mopub", "vendor"}) {
            parts.settings.Set(std::string("ads_") + network + "_latency", "0.2");
            parts.settings.Set(std::string("ads_") + network + "_video_length", "1");
        }
        for (const auto& [key, value] : settings)
            parts.settings.Set(key, value);
        parts.seed = 7;
        app = std::make_unique<game_testing::GameApp>(std::move(parts));
        if (withView)
            (*app)->AddSystem(engine::ViewSystem::CreateHeadless(app->App()));
        Vornhal::TimeHelper::SetWallClock(&(*app)->Wall());
    }

    Vornhal::AdsManager& Ads() { return *Vornhal::AdsManager::Instance(); }
    platform::SimAdStage& Stage() { return *platform::SimAdStage::Of(app->App()); }
    void Run(double seconds, double dt = 0.05) { app->Frames(static_cast<int>(seconds / dt + 0.5), dt); }

    // Starts a video as a dialog's button does; its result lands in `result`.
    void Watch(std::optional<bool>& result)
    {
        result.reset();
        Ads().ShowVideo([&result](bool ok) { result = ok; }, true);
    }

    // The analytics events sent so far in this run.
    static std::vector<std::string> Events()
    {
        std::vector<std::string> ids;
        for (const auto& [id, label] : Vornhal::UmengManager::Instance()->Sent())
            ids.push_back(id);
        return ids;
    }
    // The toasts asked for so far in this run.
    static std::vector<std::string> Toasts() { return Vornhal::MessageManager::Instance()->Messages(); }

    testing_support::TempFolder folder;
    std::unique_ptr<game_testing::GameApp> app;
};

} // namespace ads_testing
