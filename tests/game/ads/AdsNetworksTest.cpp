/*
 * Plays videos, interstitials and banners on the three simulated networks and checks what the game
 * gets back. LoadOne starts the application, loads one account and runs a second so that the first
 * ads are ready. A test then fixes the next video's outcome on the Stage, asks for an ad through
 * Ads and lets time pass with Run. Results arrive while frames run, so the waits are chosen
 * against the fixture's 0.2 s loads and 1 s videos. Cases that differ by network are
 * parameterised, with the expected counts in small structs.
 */
#include "engine/app/ViewSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsInterface.h"
#include "game/ads/BannerAdapter.h"
#include "game/data/Types.h"
#include "game/services/MissionService.h"
#include "game/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using ads_testing::Account;
using Vornhal::AdsInterface;
using Vornhal::AdsProperty;

namespace {

// Makes a touch event at a fixed point. Only its kind matters here, since the test needs a finger
// down or up and not a hit on a widget.
engine::InputEvent Pointer(engine::InputEvent::Kind kind)
{
    engine::InputEvent event;
    event.kind = kind;
    event.position = {360, 640};
    return event;
}

// These counters are global because the listener is a plain function and cannot capture a test's
// variables. A test has to set them to zero before it listens.
int gMissionUpdates = 0;
int gDailyMissionUpdates = 0;
// Counts every mission update, and separately those whose first argument is the daily type. The
// pointer is null when there is no such argument, so that is tested before the type is compared.
void CountMissionUpdate(const Vornhal::NoticeArgs& args)
{
    ++gMissionUpdates;
    if (const auto* type = Vornhal::NoticeArg<Vornhal::MissionType>(args, 0); type && *type == Vornhal::MissionType::Daily)
        ++gDailyMissionUpdates;
}

class AdsNetworksTest : public ads_testing::AdsFixture {
protected:
    // One account of `platform`, loaded, with its package started and its first loads done.
    void LoadOne(const std::string& platform, const std::map<std::string, std::string>& settings = {},
                 bool withView = false)
    {
        // Start comes first because Ads() and Stage() belong to the running application. The extra
        // settings are laid over the quick defaults.
        Start(settings, withView);
        Ads().Load(std::vector<AdsProperty>{Account(platform, platform + "-app")});
        // One second is 20 frames of 0.05 s, well beyond the 0.2 s a load takes.
        Run(1);
    }

    // Asks the manager each time, because the current adapter changes when an account is given up.
    AdsInterface& Adapter()
    {
        AdsInterface* adapter = Ads().CurrentAdapter();
        EXPECT_NE(adapter, nullptr);
        return *adapter;
    }
};

// One network with one outcome. Reward and count are separate because they do not go together: a
// skipped GoogleAds video counts as a show, while a rewarded VendorAds one does not.
struct VideoCase {
    const char* platform;
    platform::NextVideo next;
    bool rewarded;
    int counted; // shows counted toward the daily limit
};

class VideoOutcomeTest : public AdsNetworksTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoOutcomeTest, TheRewardComesOnlyWhenWatchedToTheEnd)
{
    const VideoCase c = GetParam();
    LoadOne(c.platform);
    // Cleared after loading and before listening, so each case counts only the updates caused by
    // its own video.
    gMissionUpdates = gDailyMissionUpdates = 0;
    Vornhal::NotificationCenter::Instance()->On(Vornhal::NoticeEvent::MissionUpdate, &CountMissionUpdate);
    // Fixes the outcome before the video is asked for, so it ends without anyone pressing a
    // button.
    Stage().SetNextVideo(c.next);
    std::optional<bool> result;
    Watch(result);
    // Four frames bring the video on screen but end well before its 1 s has passed, so no result
    // may exist yet.
    Run(0.2);
    EXPECT_TRUE(Stage().ScreenShowing()) << "the video is on screen above the game";
    EXPECT_FALSE(result.has_value());
    Run(3);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.rewarded);
    EXPECT_FALSE(Stage().ScreenShowing());
    EXPECT_EQ(Events(), (std::vector<std::string>{"video_click", c.rewarded ? "video_complete" : "video_fail"}));
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(Vornhal::MissionService::Instance()->GetDailyCount(Vornhal::DailyType::VideoTimes), c.rewarded ? 1 : 0);
    const std::string id = std::string(c.platform) + "-app";
    // The map has no entry for an account without shows, so a missing key is read as 0.
    EXPECT_EQ(Ads().showRecords.count(id) != 0 ? Ads().showRecords.at(id) : 0, c.counted);
    EXPECT_EQ(gDailyMissionUpdates, c.rewarded ? 1 : 0);
    // Equal totals mean that no mission update of another type was sent.
    EXPECT_EQ(gMissionUpdates, gDailyMissionUpdates);
}

INSTANTIATE_TEST_SUITE_P(Networks, VideoOutcomeTest,
    ::testing::Values(VideoCase{"GoogleAds", platform::NextVideo::Reward, true, 1},
                      VideoCase{"GoogleAds", platform::NextVideo::Skip, false, 1},
                      VideoCase{"MoPubAds", platform::NextVideo::Reward, true, 1},
                      VideoCase{"MoPubAds", platform::NextVideo::Skip, false, 1},
                      VideoCase{"VendorAds", platform::NextVideo::Reward, true, 0},
                      VideoCase{"VendorAds", platform::NextVideo::Skip, false, 0}),
    [](const auto& param) {
        // Gives names such as "GoogleAdsSkip". Each case needs its own name, and the platform
        // alone would repeat.
        return std::string(param.param.platform) + (param.param.rewarded ? "Reward" : "Skip");
    });

TEST_F(AdsNetworksTest, ThePlayerDecidesWhenNothingIsDecided)
{
    LoadOne("GoogleAds");
    std::optional<bool> result;
    Watch(result);
    Run(0.3);
    // The close button before the end: nothing is paid.
    ASSERT_TRUE(Stage().ScreenShowing());
    // The close button is part of the stage's own object tree and is found by path. The same
    // pointer is used again for the second video.
    auto* close = app->App().Objects().FindByPath("Simulated Ads/AdScreen/buttonClose");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->Click();
    // The result is there straight after the click, with no frame in between.
    EXPECT_EQ(result, false);
    Watch(result);
    // 1.5 s is longer than the video. With no outcome fixed, the screen must still be up and
    // waiting.
    Run(1.5);
    EXPECT_TRUE(Stage().ScreenShowing()) << "a watched video waits for the player to close it";
    close->GetComponent<engine::Button>()->Click();
    Run(0.1);
    EXPECT_EQ(result, true);
}

class ScreenTest : public AdsNetworksTest, public ::testing::WithParamInterface<const char*> {};

// The video is asked for while the interstitial still holds the screen. The player must get the
// reward, and the interstitial must end up properly closed, or the adapter would go on believing
// that it is showing.
TEST_P(ScreenTest, AVideoAskedForDuringAnInterstitialTakesTheScreen)
{
    LoadOne(GetParam());
    Ads().ShowInterstitial();
    ASSERT_TRUE(Stage().ScreenShowing());
    EXPECT_EQ(Stage().State().at("screen").at("kind"), "interstitial");
    Stage().SetNextVideo(platform::NextVideo::Reward);
    std::optional<bool> result;
    Watch(result);
    Run(3);
    EXPECT_EQ(result, true);
    EXPECT_FALSE(Stage().ScreenShowing());
    EXPECT_FALSE(Adapter().isShowingInterstitial) << "the interstitial closed";
    // Leaves time for another interstitial to load before it is asked for.
    Run(1);
    Ads().ShowInterstitial();
    EXPECT_TRUE(Stage().ScreenShowing()) << "and the next one shows";
}

INSTANTIATE_TEST_SUITE_P(Networks, ScreenTest, ::testing::Values("GoogleAds", "MoPubAds", "VendorAds"),
    [](const auto& param) { return std::string(param.param); });

struct NoFillCase {
    const char* platform;
    int failures; // failed loads counted against the account
};

class NoFillTest : public AdsNetworksTest, public ::testing::WithParamInterface<NoFillCase> {};

// A video that cannot be filled sends two fail events but only one toast. It is no show, so the
// show records stay empty, and whether it counts as a failure depends on the network.
TEST_P(NoFillTest, NoFillSendsVideoFailTwiceAndEndsWithoutReward)
{
    LoadOne(GetParam().platform);
    Stage().SetNextVideo(platform::NextVideo::NoFill);
    std::optional<bool> result;
    Watch(result);
    Run(1);
    EXPECT_EQ(result, false);
    EXPECT_EQ(Events(), (std::vector<std::string>{"video_click", "video_fail", "video_fail"}));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Ads are not ready"})) << "one toast";
    EXPECT_FALSE(Stage().ScreenShowing());
    const std::string id = std::string(GetParam().platform) + "-app";
    EXPECT_EQ(Ads().failureRecords.count(id) != 0 ? Ads().failureRecords.at(id) : 0, GetParam().failures);
    EXPECT_TRUE(Ads().showRecords.empty());
    // The next video comes again.
    Run(3);
    // The outcome is set anew, and this video succeeds: one empty answer must not block later
    // requests.
    Stage().SetNextVideo(platform::NextVideo::Reward);
    Watch(result);
    Run(3);
    EXPECT_EQ(result, true);
}

INSTANTIATE_TEST_SUITE_P(Networks, NoFillTest,
    ::testing::Values(NoFillCase{"GoogleAds", 1}, NoFillCase{"MoPubAds", 1}, NoFillCase{"VendorAds", 0}),
    [](const auto& param) { return std::string(param.param.platform); });

TEST_F(AdsNetworksTest, FiveFailedLoadsOnARealNetworkSwitchToTheNextAccount)
{
    // A failure rate of 1 makes every admob load fail, while the second account's network works as
    // usual.
    Start({{"ads_admob_failure_rate", "1"}});
    Ads().Load(std::vector<AdsProperty>{Account("GoogleAds", "A", 10), Account("MoPubAds", "M", 5)});
    Run(1);
    EXPECT_EQ(Ads().failureRecords["A"], 1) << "the first load, at the start";
    std::optional<bool> result;
    // The load at the start was failure 1, so these three attempts bring the count to 2, 3 and 4.
    // The account must not change yet.
    for (int attempt = 2; attempt <= 4; ++attempt) {
        Watch(result);
        Run(1);
        EXPECT_EQ(result, false);
        EXPECT_EQ(Ads().failureRecords["A"], attempt);
        EXPECT_EQ(Ads().currentIndex, 0);
    }
    // The fifth failure causes the switch. This request itself still ends without a reward and is
    // not passed on to the new account.
    Watch(result);
    Run(1);
    EXPECT_EQ(result, false);
    EXPECT_EQ(Ads().currentIndex, 1);
    EXPECT_EQ(Adapter().NetworkName(), "AdsMopub");
    // Gives the new account's network time for its first loads before a video is asked of it.
    Run(1);
    Stage().SetNextVideo(platform::NextVideo::Reward);
    Watch(result);
    Run(3);
    EXPECT_EQ(result, true);
    EXPECT_EQ(Ads().showRecords["M"], 1);
}

TEST_F(AdsNetworksTest, EveryNetworkFailingLeavesTheGameWaitingForNothing)
{
    Start({{"ads_admob_failure_rate", "1"}, {"ads_mopub_fill_rate", "0"}, {"ads_vendor_failure_rate", "1"}});
    Ads().Load(std::vector<AdsProperty>{Account("GoogleAds", "A", 30), Account("MoPubAds", "M", 20),
                                        Account("VendorAds", "V", 10)});
    Run(1);
    std::optional<bool> result;
    // Five failures each use up the first two accounts, at most ten attempts in all, so 16 are
    // enough to reach the third and go on there.
    for (int attempt = 0; attempt < 16; ++attempt) {
        Watch(result);
        // Half a second covers a failed load, so each attempt must have its answer before the next
        // begins.
        Run(0.5);
        ASSERT_EQ(result, false) << "attempt " << attempt << " on " << Adapter().NetworkName();
        EXPECT_FALSE(Stage().ScreenShowing());
        // One toast per attempt: the player is told each time, but not twice for the same request.
        EXPECT_EQ(Toasts().size(), static_cast<std::size_t>(attempt + 1));
    }
    EXPECT_EQ(Adapter().NetworkName(), "AdsVendor") << "every account spent: the last one stays";
}

TEST_F(AdsNetworksTest, BannerHoldersAreCountedAndTheCountNeverGoesBelowZero)
{
    LoadOne("GoogleAds");
    EXPECT_FALSE(Stage().BannerShowing()) << "a banner loaded with no holder is hidden at once";
    auto& root = app->App().Objects().CreateObject("Screens");
    auto& shop = root.CreateChild("Shop");
    auto& main = root.CreateChild("Main");
    // Main is inactive when its holder is added, so that holder starts to count only when Main is
    // switched on.
    main.SetActive(false);
    shop.AddComponent<Vornhal::BannerAdapter>();
    main.AddComponent<Vornhal::BannerAdapter>();
    main.SetActive(true);
    EXPECT_EQ(Adapter().bannerCount, 2);
    EXPECT_TRUE(Stage().BannerShowing());
    shop.SetActive(false);
    EXPECT_TRUE(Stage().BannerShowing());
    main.SetActive(false);
    EXPECT_FALSE(Stage().BannerShowing());
    // One release more than there were requests. The count must stay at 0, or the next holder
    // would only bring it back to 0 and see no banner.
    Ads().SetBannerActive(false);
    EXPECT_EQ(Adapter().bannerCount, 0);
    EXPECT_FALSE(Adapter().isBannerActive);
    main.SetActive(true);
    EXPECT_EQ(Adapter().bannerCount, 1);
    EXPECT_TRUE(Stage().BannerShowing());
}

struct IntervalCase {
    const char* platform;
    int interval;
};

class BannerIntervalTest : public AdsNetworksTest, public ::testing::WithParamInterface<IntervalCase> {};

// Shows the banner three times on a moving clock. The hides in between matter, because the
// interval is looked at when the banner is shown again.
TEST_P(BannerIntervalTest, ABannerShownAfterMoreThanTheIntervalIsReloadedFirst)
{
    const IntervalCase c = GetParam();
    LoadOne(c.platform);
    AdsInterface& adapter = Adapter();
    EXPECT_EQ(adapter.bannerInterval, c.interval);
    Ads().SetBannerActive(true); // the first show records the time
    Run(1);
    Ads().SetBannerActive(false);
    (*app)->FakeWall()->Advance(c.interval - 20);
    Ads().SetBannerActive(true);
    EXPECT_FALSE(adapter.isLoadingBanner) << "shown again within the interval: no reload";
    // The clock has moved by interval - 20 and now moves 21 more, which is past the interval
    // counted from the first show. For 30 s that is 10 + 21 = 31. Counted from the second show it
    // would be only 21, so a show without a reload must not renew the time.
    Ads().SetBannerActive(false);
    (*app)->FakeWall()->Advance(21);
    Ads().SetBannerActive(true);
    // More than the interval: reloaded before showing (the vendor's package reloads by itself).
    EXPECT_EQ(adapter.isLoadingBanner, c.interval == 30);
    Run(1);
    EXPECT_FALSE(adapter.isLoadingBanner);
    EXPECT_TRUE(Stage().BannerShowing());
}

INSTANTIATE_TEST_SUITE_P(Networks, BannerIntervalTest,
    ::testing::Values(IntervalCase{"GoogleAds", 30}, IntervalCase{"MoPubAds", 30}, IntervalCase{"VendorAds", 1200}),
    [](const auto& param) { return std::string(param.param.platform); });

TEST_F(AdsNetworksTest, BannerRequestsBeforeTheAdapterIsReadyAreKeptForTheNextCall)
{
    LoadOne("GoogleAds");
    AdsInterface& adapter = Adapter();
    // Puts the adapter back into its unready state by hand, so that the requests below have to be
    // kept.
    adapter.InitializedCompleted = false;
    adapter.SetBannerActive(true);
    adapter.SetBannerActive(true);
    EXPECT_FALSE(Stage().BannerShowing());
    adapter.InitializedCompleted = true;
    // The two kept requests are applied together with this release: 2 - 1 = 1, so one holder is
    // left and the banner shows.
    adapter.SetBannerActive(false);
    EXPECT_EQ(adapter.bannerCount, 1);
    EXPECT_TRUE(Stage().BannerShowing());
}

TEST_F(AdsNetworksTest, TheInterstitialWaitsWhileAFingerIsDown)
{
    // The view is needed here because touches reach the game through it.
    LoadOne("GoogleAds", {}, true);
    auto* view = engine::ViewSystem::Of(app->App());
    ASSERT_NE(view, nullptr);
    view->Queue(Pointer(engine::InputEvent::Kind::PointerDown));
    // Runs past the interval in steps of 0.5 s with the finger still down. The timer has run out,
    // but the interstitial is held back.
    Run(Vornhal::AdsManager::INTERTITIAL_INTERVAL + 5, 0.5);
    EXPECT_FALSE(Stage().ScreenShowing());
    EXPECT_LE(Ads().intertitialTimer, 0.f);
    view->Queue(Pointer(engine::InputEvent::Kind::PointerUp));
    // Exactly one frame of 0.5 s, in which the release is handled and the waiting interstitial
    // appears.
    Run(0.5, 0.5);
    EXPECT_TRUE(Stage().ScreenShowing()) << "the first frame without a touch";
    // The timer starts again from the full interval when the interstitial is shown, not when it
    // closes.
    EXPECT_FLOAT_EQ(Ads().intertitialTimer, Vornhal::AdsManager::INTERTITIAL_INTERVAL);
    Run(6);
    EXPECT_FALSE(Stage().ScreenShowing()) << "the interstitial closes itself";
    EXPECT_FALSE(Adapter().isShowingInterstitial);
}

} // namespace
