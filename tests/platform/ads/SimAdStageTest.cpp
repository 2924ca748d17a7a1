/*
 * Checks the simulated ad stage by running a whole application frame by frame in simulated time,
 * with no real waiting. Tests ask the stage for loads, videos, interstitials or banners, advance
 * the clock with Run, and then compare callback counts and what is showing. The fixture builds a
 * new application for each test, so an armed next video or a changed setting does not carry over.
 * The settings test needs no application and reads the bounds and defaults directly.
 */
#include "platform/ads/SimAdStage.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "platform/ads/SimAdScreen.h"
#include "platform/ads/SimAdSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using platform::AdLoadResult;
using platform::NextVideo;
using platform::SimAdSettings;
using platform::SimAdStage;

namespace {

// Holds one application and the owner that loads are tied to. Callbacks capture test locals by
// reference, so a test has to run its frames while those locals are alive.
class SimAdStageTest : public ::testing::Test {
protected:
    SimAdStageTest()
    {
        engine::ApplicationParts parts;
        parts.seed = 11;
        app = std::make_unique<engine::Application>(std::move(parts));
    }
    SimAdStage& Stage() { return *SimAdStage::Of(*app); }
    // Adding 0.5 rounds to the nearest frame count: 1.2 / 0.05 comes out just under 24 in floating
    // point, and plain truncation would run 23 frames.
    void Run(double seconds, double dt = 0.05)
    {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i)
            app->RunFrame(dt);
    }
    // One load with these rates; its answer once the latency has passed.
    std::optional<AdLoadResult> LoadOnce(double fill, double failure, bool video = false)
    {
        // With a latency of 0.2 s, the check after 0.1 s must find no answer, and the one after
        // 0.3 s in total should. The result stays empty if no answer came by then.
        SimAdSettings s;
        s.fillRate = fill;
        s.failureRate = failure;
        s.latency = 0.2;
        std::optional<AdLoadResult> result;
        Stage().Load(s, video, owner, [&result](AdLoadResult r) { result = r; });
        Run(0.1);
        EXPECT_FALSE(result.has_value()) << "answered before the latency";
        Run(0.2);
        return result;
    }

    std::unique_ptr<engine::Application> app;
    // Loads take this as their owner; the number in it is never read. It lives as long as the
    // fixture unless a test resets it.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

// Keys are built from the network's name, so one network's values must not leak into another's.
// Values out of range are pulled to the nearest bound: a failure rate of 7 becomes 1, and a video
// length of -3 becomes 0.5, which is the floor and not the default of 10 that mopub shows.
TEST(SimAdSettingsTest, ReadsEachNetworksSettingsWithinBounds)
{
    engine::Settings settings;
    settings.Set("ads_admob_fill_rate", "0.25");
    settings.Set("ads_admob_failure_rate", "7");
    settings.Set("ads_admob_latency", "nan");
    settings.Set("ads_admob_video_length", "-3");
    settings.Set("ads_mopub_latency", "2.5");
    const SimAdSettings admob = SimAdSettings::Read(settings, "admob");
    EXPECT_DOUBLE_EQ(admob.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(admob.failureRate, 1.0);
    EXPECT_DOUBLE_EQ(admob.latency, 0.5) << "not a number: the default";
    EXPECT_DOUBLE_EQ(admob.videoLength, 0.5);
    const SimAdSettings mopub = SimAdSettings::Read(settings, "mopub");
    EXPECT_DOUBLE_EQ(mopub.latency, 2.5);
    EXPECT_DOUBLE_EQ(mopub.fillRate, 1.0);
    EXPECT_DOUBLE_EQ(mopub.videoLength, 10.0);
}

TEST_F(SimAdStageTest, LoadsAnswerAfterTheLatencyAtTheirRates)
{
    EXPECT_EQ(LoadOnce(1, 0), AdLoadResult::Filled);
    EXPECT_EQ(LoadOnce(0, 0), AdLoadResult::NoFill);
    // Failure outranks fill: even a fill rate of 1 gives Failed when the failure rate is 1.
    EXPECT_EQ(LoadOnce(1, 1), AdLoadResult::Failed);

    SimAdSettings half;
    half.fillRate = 0.5;
    half.latency = 0;
    int filled = 0;
    // Of 400 loads at one half, 200 are expected with a standard deviation of 10, so the limits of
    // 150 and 250 lie five deviations out. Zero latency lets a single frame answer them all.
    for (int i = 0; i < 400; ++i)
        Stage().Load(half, false, owner, [&filled](AdLoadResult r) { filled += r == AdLoadResult::Filled; });
    Run(0.05);
    EXPECT_GT(filled, 150);
    EXPECT_LT(filled, 250);
}

// The order of loads matters: the plain load comes first to show that it leaves the armed answer
// in place, then one video load uses it up and the next is filled again.
TEST_F(SimAdStageTest, AnArmedNoFillTakesTheNextVideoLoadOnly)
{
    int dropped = 0;
    Stage().OnNoFillArmed.Add([&dropped] { ++dropped; });
    Stage().SetNextVideo(NextVideo::NoFill);
    EXPECT_EQ(dropped, 1) << "packages hear of it, to drop the videos they hold";
    EXPECT_EQ(LoadOnce(1, 0, false), AdLoadResult::Filled) << "not a video";
    EXPECT_EQ(LoadOnce(1, 0, true), AdLoadResult::NoFill);
    EXPECT_EQ(Stage().PeekNextVideo(), NextVideo::Watch);
    EXPECT_EQ(LoadOnce(1, 0, true), AdLoadResult::Filled);
}

TEST_F(SimAdStageTest, ALoadWhoseOwnerWentAnswersNobody)
{
    SimAdSettings s;
    s.latency = 0.2;
    bool called = false;
    Stage().Load(s, false, owner, [&called](AdLoadResult) { called = true; });
    // Dropped before the latency has passed. The load must not keep the owner alive itself, or the
    // callback would still run.
    owner.reset();
    Run(0.5);
    EXPECT_FALSE(called);
}

TEST_F(SimAdStageTest, AVideoPaysOnlyAtItsEndAndTheCloseButtonEndsItEarly)
{
    int rewards = 0;
    int closes = 0;
    Stage().ShowVideo("Test", 1.0, [&rewards] { ++rewards; }, [&closes] { ++closes; });
    EXPECT_TRUE(Stage().ScreenShowing());
    Run(0.5);
    EXPECT_EQ(rewards, 0);
    auto* screen = app->Objects().FindByPath("Simulated Ads/AdScreen");
    ASSERT_NE(screen, nullptr);
    // Closed halfway through a 1 s video: the close is reported at once, without another frame,
    // and no reward is paid.
    screen->GetComponent<platform::SimAdScreen>()->Close();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Stage().ScreenShowing());

    Stage().ShowVideo("Test", 1.0, [&rewards] { ++rewards; }, [&closes] { ++closes; });
    Run(1.2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(Stage().ScreenShowing()) << "watched: the player closes it";
    EXPECT_EQ(Stage().State().at("screen").at("rewarded"), true);
    // The pointer found during the first video is used again, so the screen object has to outlive
    // a close and serve the next video.
    screen->GetComponent<platform::SimAdScreen>()->Close();
    EXPECT_EQ(closes, 2);
}

TEST_F(SimAdStageTest, DecidedVideosCloseThemselvesAndInterstitialsAfterFiveSeconds)
{
    int rewards = 0;
    int closes = 0;
    Stage().SetNextVideo(NextVideo::Reward);
    Stage().ShowVideo("Test", 1.0, [&rewards] { ++rewards; }, [&closes] { ++closes; });
    // Showing the video uses up the decision, before any frame has run.
    EXPECT_EQ(Stage().PeekNextVideo(), NextVideo::Watch) << "one video only";
    Run(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    Stage().SetNextVideo(NextVideo::Skip);
    Stage().ShowVideo("Test", 1.0, [&rewards] { ++rewards; }, [&closes] { ++closes; });
    Run(2);
    // The counts run on from the video before: a skipped one adds a close but no reward.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 2);

    Stage().ShowInterstitial("Test", [&closes] { ++closes; });
    // 4.5 s and then 5.5 s in total bracket the default length of five seconds.
    Run(4.5);
    EXPECT_TRUE(Stage().ScreenShowing());
    Run(1);
    EXPECT_FALSE(Stage().ScreenShowing());
    EXPECT_EQ(closes, 3);

    // Set on the running application, so the next interstitial has to pick up the new length
    // without a restart.
    app->Config().Set(SimAdStage::INTERSTITIAL_LENGTH, "0");
    Stage().ShowInterstitial("Test", [&closes] { ++closes; });
    Run(0.05);
    EXPECT_FALSE(Stage().ScreenShowing()) << "a length of 0 closes it in the next frame";
    EXPECT_EQ(closes, 4);
}

// A higher sibling index draws later, and so on top. A frame runs before each check because the
// stage has to move again when new roots appear; the final order is Canvas, Dialogs, the stage,
// Messages.
TEST_F(SimAdStageTest, TheStageDrawsRightAboveTheScenesRoots)
{
    engine::GameObject& stageRoot = Stage().Object();
    auto& scene = app->Objects().CreateObject("Canvas");
    Run(0.05);
    EXPECT_EQ(stageRoot.SiblingIndex(), scene.SiblingIndex() + 1);
    auto& later = app->Objects().CreateObject("Dialogs");
    auto& layer = app->Objects().CreateObject("Messages"); // a kept layer on top, as the game's messages
    layer.KeepAcrossScenes();
    Run(0.05);
    EXPECT_GT(stageRoot.SiblingIndex(), later.SiblingIndex());
    EXPECT_LT(stageRoot.SiblingIndex(), layer.SiblingIndex()) << "a kept layer above stays above";
}

// A hide counts only when it names the unit that was shown. Hiding switches the banner object off
// but keeps it in the tree, so the last lookup still finds it.
TEST_F(SimAdStageTest, TheBannerStripBelongsToOneUnitAtATime)
{
    Stage().ShowBanner("Test", "unit-a");
    EXPECT_TRUE(Stage().BannerShowing());
    Stage().HideBanner("unit-b");
    EXPECT_TRUE(Stage().BannerShowing()) << "another unit's hide leaves it";
    EXPECT_TRUE(app->Objects().FindByPath("Simulated Ads/Banner")->ActiveSelf());
    Stage().HideBanner("unit-a");
    EXPECT_FALSE(Stage().BannerShowing());
    EXPECT_FALSE(app->Objects().FindByPath("Simulated Ads/Banner")->ActiveSelf());
}

} // namespace
