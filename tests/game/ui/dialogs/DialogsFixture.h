#pragma once

#include "../main/MainSceneFixture.h"

#include "game/ads/AdsManager.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/services/BackendLink.h"
#include "game/services/ItemService.h"
#include "platform/ads/SimAdStage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dialogs_testing {

// The real main scene with the real shop, level-jump, offline, reward, free-coins, speed-up and
// wheel dialogs (the other dialogs stay probes), quick simulated videos whose outcome a test
// decides, and a record of the diamond changes' source labels and of "HideReward".
class DialogsTest : public main_testing::MainSceneTest {
protected:
    DialogsTest()
    {
        for (const char* id : {"Accelerate", "Lucky", "Offline", "Reward", "Shop", "Upgrade", "FreeCoins"})
            std::filesystem::remove(overlay.Root() / (std::string("Prefabs/Dialogs/") + id + "Dialog.json"));
        for (const char* network : {"admob", "mopub", "vendor"}) {
            app->Config().Set(std::string("ads_") + network + "_latency", "0.1");
            app->Config().Set(std::string("ads_") + network + "_video_length", "1");
        }
        app->Config().Set("ads_interstitial_length", "0");
    }
    void SetUp() override
    {
        MainSceneTest::SetUp();
        sSources.clear();
        sHideRewards = 0;
        Vornhal::BackendLink::Operations operations;
        operations.syncData = [](float, const std::string& source) { sSources.push_back(source); };
        Vornhal::BackendLink::Install(std::move(operations));
    }

    // Main open, the ads manager on its local accounts, "HideReward" counted.
    Vornhal::MainScene& Start()
    {
        Vornhal::MainScene& scene = Open();
        Vornhal::AdsManager::Instance()->Load();
        Vornhal::NotificationCenter::Instance()->On(Vornhal::NoticeEvent::HideReward, &CountHideReward);
        Seconds(0.5);
        return scene;
    }
    // The outcome of the next rewarded video.
    void NextVideo(platform::NextVideo next) { platform::SimAdStage::Of(app.App())->SetNextVideo(next); }

    template <class T>
    T& Pop(Vornhal::DialogID id, const Vornhal::DialogArgs& args = {})
    {
        Vornhal::Dialog* dialog = Vornhal::DialogManager::Instance()->PopDialog(id, args);
        EXPECT_NE(dialog, nullptr);
        Frames(1);
        return *dynamic_cast<T*>(dialog);
    }
    // A node below a dialog's root ("ShopDialog/Frame/...").
    static std::string In(const std::string& path) { return "DialogManager/" + path; }
    bool Active(const std::string& path) { return Node(In(path)).ActiveInHierarchy(); }
    std::string DialogText(const std::string& path) { return Text(In(path)); }
    void TapIn(const std::string& path) { Tap(In(path)); }

    static Vornhal::ItemService& Wallet() { return *Vornhal::ItemService::Instance(); }

    static void CountHideReward(const Vornhal::NoticeArgs&) { ++sHideRewards; }
    static inline std::vector<std::string> sSources;
    static inline int sHideRewards = 0;
};

} // namespace dialogs_testing
