/*
 * Runs the ads manager through several starts of the game and checks which account is active, what
 * is counted and what is kept in the preferences. Start builds a fresh application on the same
 * preference file with the clock at the fixture's time, so calling it again plays a restart. Each
 * test then loads a list of accounts once per start, records shows or failures, and reads the
 * manager's fields and stored strings. To move to a later hour or day, the time must be advanced
 * before the next Start.
 */
#include "game/ads/AdsManager.h"

#include "engine/app/Application.h"
#include "engine/prefs/PrefStore.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsProperty.h"
#include "game/ads/RespAds.h"
#include "game/backend/UmengManager.h"
#include "game/data/GameConfig.h"
#include "game/display/MessageManager.h"
#include "game/foundation/TimeHelper.h"
#include "game/services/MissionService.h"
#include "support/AssetFolder.h"
#include "support/FreshGameData.h"
#include "support/GameApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Vornhal::AdsManager;
using Vornhal::AdsProperty;

namespace {

// Only the values that the tests vary are parameters. There is none for the failure limit, so
// these accounts keep the default one.
AdsProperty Account(std::string platform, std::string appId, std::string videoId, int weight, int maxTimes)
{
    return AdsProperty(std::move(platform), std::move(appId), "banner", "interstitial", std::move(videoId), "native",
                       weight, maxTimes);
}

// Restarts of the game on one preference file and one device clock.
class AdsManagerTest : public testing_support::FreshGameDataTest {
protected:
    // Start gave TimeHelper a pointer to the clock inside the application, so that pointer is
    // cleared when the application goes. The base class tears down last.
    void TearDown() override
    {
        app.reset();
        Vornhal::TimeHelper::SetWallClock(nullptr);
        FreshGameDataTest::TearDown();
    }

    // The reference belongs to this run: take the new one after each Start and drop the old.
    AdsManager& Start()
    {
        // The earlier application goes first, so that two are not alive on one preference file.
        app.reset();
        std::string error;
        engine::ApplicationParts parts;
        parts.prefs = engine::PrefStore::Open(folder / "prefs.sqlite3", error);
        // The clock gets the value of now at this moment; changing now later does not move a clock
        // that already runs.
        parts.wallClock = std::make_unique<engine::FakeWallClock>(now);
        parts.assetRoots = {assets.Root()};
        app = std::make_unique<game_testing::GameApp>(std::move(parts));
        Vornhal::TimeHelper::SetWallClock(&(*app)->Wall());
        return *AdsManager::Instance();
    }

    // Opens on the running application, so it needs a Start before it.
    engine::PrefStore& Prefs() { return (*app)->Prefs(); }
    static std::vector<std::string> Events()
    {
        std::vector<std::string> ids;
        for (const auto& [id, label] : Vornhal::UmengManager::Instance()->Sent())
            ids.push_back(id);
        return ids;
    }

    // Lives as long as the test and not just one run, which is how the records survive a restart.
    testing_support::TempFolder folder;
    testing_support::AssetFolder assets;
    std::chrono::system_clock::time_point now =
        engine::ParseLocalDateTime("2026-12-24T10:00:00").value();
    // Declared last and so destroyed first, before the folders it reads from.
    std::unique_ptr<game_testing::GameApp> app;
};

TEST_F(AdsManagerTest, FirstRunStoresTheDateAndEmptyRecords)
{
    AdsManager& ads = Start();
    ads.Load(std::vector<AdsProperty>{Account("GoogleAds", "A", "a-video", 10, 2)});
    EXPECT_TRUE(ads.isInitialized);
    EXPECT_EQ(Prefs().GetString(AdsManager::SHOW_RECORDS_KEY), "{}");
    EXPECT_EQ(Prefs().GetString(AdsManager::LAST_LOGIN_KEY), "2026-12-24 10:00:00");
    // A second load in the same run is ignored: A stays, although B is the only account in the new
    // list.
    ads.Load(std::vector<AdsProperty>{Account("MoPubAds", "B", "b-video", 10, 2)}); // once a run
    EXPECT_EQ(ads.currentConfig.appId, "A");
}

TEST_F(AdsManagerTest, TwoAccountsSwitchAfterTwoShowsAndAgainOnTheNextStartOfTheDay)
{
    // Given with the lighter account first, so that the order seen later must come from sorting.
    // The last number is the shows allowed: three for B and two for A.
    const std::vector<AdsProperty> accounts{Account("MoPubAds", "B", "b-video", 5, 3),
                                            Account("GoogleAds", "A", "a-video", 10, 2)};
    {
        AdsManager& ads = Start();
        ads.Load(accounts);
        ASSERT_EQ(ads.adsConfigs.size(), 2u);
        EXPECT_EQ(ads.adsConfigs[0].appId, "A"); // by weight, highest first
        EXPECT_EQ(ads.currentIndex, 0);
        ads.AddShowRecord();
        EXPECT_EQ(ads.currentIndex, 0);
        // The second show uses up A's two, and the switch to B happens inside this call.
        ads.AddShowRecord();
        EXPECT_EQ(ads.currentIndex, 1);
        EXPECT_EQ(ads.currentConfig.appId, "B");
        EXPECT_EQ(Prefs().GetString(AdsManager::SHOW_RECORDS_KEY), R"({"A":2})");
    }
    // From 10:00 to 15:00, still the same date, so the stored counts hold.
    now += std::chrono::hours(5);
    {
        AdsManager& ads = Start();
        ads.Load(accounts);
        EXPECT_EQ(ads.currentIndex, 1) << "the same day: A is spent";
        // These three use up B as well. With A already spent there is nowhere to switch to.
        ads.AddShowRecord();
        ads.AddShowRecord();
        ads.AddShowRecord();
        EXPECT_EQ(ads.currentIndex, 1) << "all spent: the active account stays";
        EXPECT_EQ(Prefs().GetString(AdsManager::SHOW_RECORDS_KEY), R"({"A":2,"B":3})");
    }
    // The date is now the 25th, and loading drops the counts in memory and in the preferences
    // alike.
    now += std::chrono::hours(24);
    AdsManager& ads = Start();
    ads.Load(accounts);
    EXPECT_EQ(ads.currentIndex, 0) << "a new day starts with no shows";
    EXPECT_TRUE(ads.showRecords.empty());
    EXPECT_EQ(Prefs().GetString(AdsManager::SHOW_RECORDS_KEY), "{}");
}

TEST_F(AdsManagerTest, FiveFailedLoadsSwitchFourDoNotAndTheyAreNotKept)
{
    // Twenty shows are allowed for each, so only failures can cause the switch here.
    const std::vector<AdsProperty> accounts{Account("GoogleAds", "A", "a-video", 10, 20),
                                            Account("VendorAds", "V", "v-video", 5, 20)};
    {
        AdsManager& ads = Start();
        ads.Load(accounts);
        // Four is one short of the limit of five.
        for (int i = 0; i < 4; ++i)
            ads.AddFailureRecord();
        EXPECT_EQ(ads.currentIndex, 0);
        ads.AddFailureRecord();
        EXPECT_EQ(ads.currentIndex, 1);
        EXPECT_EQ(ads.currentConfig.platform, "VendorAds");
        // Failures stay out of the stored show counts, which is why the restart below begins at
        // the first account again.
        EXPECT_EQ(Prefs().GetString(AdsManager::SHOW_RECORDS_KEY), "{}");
    }
    AdsManager& ads = Start();
    ads.Load(accounts);
    EXPECT_EQ(ads.currentIndex, 0) << "failures count for one run";
}

TEST_F(AdsManagerTest, AnAccountWithoutAppIdIsCountedUnderItsVideoId)
{
    AdsManager& ads = Start();
    // Both app ids are empty, so counting by app id would put the two accounts under one empty
    // key.
    ads.Load(std::vector<AdsProperty>{Account("MoPubAds", "", "m-video", 10, 5),
                                      Account("GoogleAds", "", "g-video", 1, 5)});
    ads.AddShowRecord();
    EXPECT_EQ(Prefs().GetString(AdsManager::SHOW_RECORDS_KEY), R"({"m-video":1})");
    EXPECT_EQ(AdsManager::State(&ads)["account"], "m-video");
}

TEST_F(AdsManagerTest, RemoteEntriesBecomeAccountsAndUnknownNetworksAreDropped)
{
    Vornhal::RespAds entry;
    entry.Type = "GoogleAds";
    entry.Weight = 7;
    entry.MaxSuccessCount = 9;
    entry.MaxFailCount = 3;
    // Each id comes as a list with the Android value first and another after it; the account takes
    // the first.
    entry.AppID = {"app-android", "app-ios"};
    entry.BannerID = {"banner-android", "x"};
    entry.InterstitialID = {"inter-android", "x"};
    entry.RewardedVideoID = {"video-android", "x"};
    entry.NativeAdID = {"native-android", "x"};
    const AdsProperty fromRemote(entry);
    EXPECT_EQ(fromRemote.appId, "app-android");
    EXPECT_EQ(fromRemote.videoId, "video-android");
    EXPECT_EQ(fromRemote.interstitialId, "inter-android");
    EXPECT_EQ(fromRemote.maxTimes, 9);
    EXPECT_EQ(fromRemote.maxFailure, 3);
    EXPECT_TRUE(fromRemote.tag.empty());

    AdsManager& ads = Start();
    // The unknown network has the highest weight, 99, so it would lead the list if it were not
    // dropped before the accounts are sorted.
    ads.Load(std::vector<AdsProperty>{Account("FacebookAds", "F", "f", 99, 5), fromRemote});
    ASSERT_EQ(ads.adsConfigs.size(), 1u);
    EXPECT_EQ(ads.currentConfig.appId, "app-android");
}

TEST_F(AdsManagerTest, NoRemoteListTakesTheLocalAssetAndNoSupportedAccountLeavesNoAdapter)
{
    // The unsupported row has the greater weight here too, so the local list must go through the
    // same filter as a remote one.
    assets.Write("Data/AdsConfig.json", R"({"properties": [
        {"tag": "x", "platform": "Unknown", "appId": "u", "weight": 50, "maxTimes": 1},
        {"tag": "y", "platform": "MoPubAds", "appId": "", "videoId": "local-video", "weight": 3, "maxTimes": 4}]})");
    {
        AdsManager& ads = Start();
        ads.Load(std::vector<AdsProperty>{}); // an empty remote list counts as none
        ASSERT_EQ(ads.adsConfigs.size(), 1u);
        // The app id is empty, so the record id is the video id.
        EXPECT_EQ(ads.currentConfig.GetRecordId(), "local-video");
        EXPECT_TRUE(ads.AdsCarousel);
    }
    // The asset is replaced between two runs, as the manager of the first has already loaded its
    // list.
    assets.Write("Data/AdsConfig.json", R"({"properties": [{"platform": "Unknown", "appId": "u"}]})");
    AdsManager& ads = Start();
    ads.Load();
    // Having no account still counts as a finished load; callers tell the two apart by AdsCarousel
    // or by the null adapter.
    EXPECT_TRUE(ads.isInitialized);
    EXPECT_FALSE(ads.AdsCarousel);
    EXPECT_EQ(ads.CurrentAdapter(), nullptr);
}

TEST_F(AdsManagerTest, DamagedRecordsReadAsNoShowsAndBadRowsKeepTheirDefaults)
{
    // This run is there only to open the preferences, so that the next one finds records already
    // stored.
    Start();
    // A login on the same date is needed, or the records would be cleared as a new day's and never
    // be read.
    Prefs().SetString(AdsManager::LAST_LOGIN_KEY, "2026-12-24 09:00:00");
    // The count of A is text and the closing brace is missing, so the whole string fails to parse
    // and B's valid count is lost with it.
    Prefs().SetString(AdsManager::SHOW_RECORDS_KEY, R"({"A": "many", "B": 3)");
    AdsManager& ads = Start();
    // One show is allowed, so any count read for A would have left it spent.
    ads.Load(std::vector<AdsProperty>{Account("GoogleAds", "A", "a-video", 10, 1)});
    EXPECT_TRUE(ads.showRecords.empty());
    EXPECT_EQ(ads.currentIndex, 0);

    std::vector<std::string> errors;
    const auto config = Vornhal::AdsConfig::FromJson(nlohmann::json::parse(R"({"properties": [
        {"platform": "GoogleAds", "appId": "g", "weight": "high", "maxTimes": 4},
        "not a row",
        {"appId": "no platform"}]})"), errors);
    ASSERT_EQ(config.properties.size(), 2u);
    // A value of the wrong type costs that field alone: the weight stays 0 while maxTimes in the
    // same row is still read.
    EXPECT_EQ(config.properties[0].weight, 0);
    EXPECT_EQ(config.properties[0].maxTimes, 4);
    EXPECT_EQ(errors.size(), 3u) << "the weight, the row that is no object, the missing platform";
}

TEST_F(AdsManagerTest, WithoutAnAdapterAVideoFailsAndTestModeSucceedsAtOnce)
{
    AdsManager& ads = Start();
    // The only account has an unsupported platform, so it is dropped and no adapter is made.
    ads.Load(std::vector<AdsProperty>{Account("Unknown", "U", "u", 1, 1)});
    std::optional<bool> result;
    ads.ShowVideo([&](bool ok) { result = ok; }, true);
    // Two frames give a late callback the chance to arrive before its absence is checked.
    app->Frames(2);
    EXPECT_FALSE(result.has_value()) << "no adapter: the callback is not called";
    EXPECT_EQ(Events(), (std::vector<std::string>{"video_click", "video_fail"}));
    EXPECT_EQ(Vornhal::MessageManager::Instance()->Messages(), (std::vector<std::string>{"Ads are not ready"}));

    Vornhal::GameConfig::Instance()._isTest = true;
    ads.ShowVideo([&](bool ok) { result = ok; }, true);
    // No frame has run since the call, so the callback came from inside ShowVideo.
    EXPECT_EQ(result, true);
    EXPECT_EQ(Events().size(), 2u) << "test mode sends nothing";
    // A test success must not use up an account's shows or move the daily video mission on.
    EXPECT_TRUE(ads.showRecords.empty());
    EXPECT_EQ(Vornhal::MissionService::Instance()->GetDailyCount(Vornhal::DailyType::VideoTimes), 0);
}

} // namespace
