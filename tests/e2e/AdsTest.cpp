/*
 * Runs the built game as a child process and checks how it handles video ads. Each test sends a
 * list of JSON commands through Play, which returns one reply per command, and then checks the
 * replies by their position. Adding or removing a command therefore shifts the indexes used below
 * it.
 */
#include "support/ChildProcess.h"
#include "support/DriverReplies.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The real game headless on a fresh data folder, quick simulated networks, through `lines`
// ("quit" is added); the replies in order.
std::vector<json> Play(const std::vector<json>& lines, const std::vector<std::string>& settings = {})
{
    // Lives until the function returns, so the folder is there for the whole run and no state
    // passes from one call to the next.
    testing_support::TempFolder data;
    std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.Path().string(),
                                     "--no-backend", "--seed", "3", "--dt", "0.1"};
    // Short times let the scripts hit known moments: a video asked for at 0 starts at about 0.2
    // and ends at about 2.2 seconds.
    for (const char* network : {"admob", "mopub", "vendor"}) {
        args.insert(args.end(), {"--set", std::string("ads_") + network + "_latency=0.2"});
        args.insert(args.end(), {"--set", std::string("ads_") + network + "_video_length=2"});
    }
    // Added after the network defaults, so a test's own settings come last on the command line.
    for (const auto& setting : settings)
        args.insert(args.end(), {"--set", setting});
    std::string script;
    for (const auto& line : lines)
        script += line.dump() + "\n";
    const auto result = testing_support::RunProcess(PARKFUSE_BIN_DIR "/parkfuse", args, script + "{\"cmd\":\"quit\"}\n");
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks need a function that returns
    // void.
    EXPECT_EQ(result.exitCode, 0);
    return testing_support::DriverReplies(result.out);
}

// The loading bar climbs a hundredth a frame, whatever the frame time.
const json kToMain = {{"cmd", "frames"}, {"n", 150}};

// The doubled braces matter: a list of pairs that start with a string becomes a JSON object, not
// an array.
json Wait(double seconds)
{
    return {{"cmd", "wait"}, {"seconds", seconds}};
}

const json kState = {{"cmd", "state"}};

} // namespace

// One session goes through four outcomes in turn: watched to the end, skipped, no video available,
// and closed early. The show and failure counts carry over from one to the next, so the order of
// the steps is part of the expected numbers.
TEST(AdsTest, TheDriverDecidesEachVideoAndTheOverlayCoversTheGame)
{
    testing_support::TempFolder shots;
    const std::string shot = (shots.Path() / "video.png").string();
    const auto replies = Play({
        kToMain, kState,                                                      // 0, 1
        {{"cmd", "ads"}, {"next", "reward"}, {"play", true}}, Wait(0.5),      // 2, 3
        {{"cmd", "find"}, {"node", "**/buttonClose"}},                        // 4
        {{"cmd", "tap"}, {"node", "**/buttonBuy"}},                           // 5: under the video
        {{"cmd", "screenshot"}, {"path", shot}}, kState,                      // 6, 7
        Wait(3), kState,                                                      // 8, 9
        {{"cmd", "ads"}, {"next", "skip"}, {"play", true}}, Wait(2), kState,  // 10, 11, 12
        {{"cmd", "ads"}, {"next", "nofill"}, {"play", true}}, Wait(1), kState, // 13, 14, 15
        {{"cmd", "ads"}, {"play", true}}, Wait(1),                            // 16, 17
        {{"cmd", "tap"}, {"node", "**/buttonClose"}}, Wait(0.2), kState,      // 18, 19, 20
        {{"cmd", "ads"}, {"next", "sometimes"}},                              // 21
    });
    // The 22 commands plus the added quit. Stopping here keeps the indexing below within bounds.
    ASSERT_EQ(replies.size(), 23u);
    // Reply 21 is left out because its command is meant to be refused. A reply without "ok" counts
    // as a failure.
    for (std::size_t i = 0; i < 21; ++i)
        EXPECT_EQ(replies[i].value("ok", false), true) << i << ": " << replies[i].dump();

    const json& start = replies[1].at("ads");
    EXPECT_EQ(replies[1].at("scene"), "Main");
    EXPECT_EQ(start.at("initialized"), true);
    EXPECT_EQ(start.at("network"), "GoogleAds") << "the local accounts, highest weight first";
    EXPECT_EQ(start.at("adapter"), "AdsAdmob");
    // Read from the game instead of written here, since the records below are keyed by it.
    const std::string account = start.at("account");

    EXPECT_EQ(replies[4].at("visible"), true);
    EXPECT_EQ(replies[7].at("ads").at("simulated").at("screen").at("kind"), "video");
    // The tap itself is answered with ok, so only unchanged coins and board show that it never
    // reached the buy button.
    EXPECT_EQ(replies[7].at("coins"), replies[1].at("coins")) << "the video takes the touches: nothing bought";
    EXPECT_EQ(replies[7].at("board"), replies[1].at("board"));
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(replies[6].at("width"), 720.0);

    const json& rewarded = replies[9].at("ads");
    EXPECT_EQ(rewarded.at("lastVideo"), true);
    EXPECT_TRUE(rewarded.at("simulated").at("screen").is_null());
    EXPECT_EQ(rewarded.at("showRecords").at(account), 1);

    EXPECT_EQ(replies[12].at("ads").at("lastVideo"), false) << "skipped: no reward";
    EXPECT_EQ(replies[12].at("ads").at("showRecords").at(account), 2) << "but shown";

    const json& noFill = replies[15].at("ads");
    // A missing video raises the failure count to 1 and leaves the show count at 2.
    EXPECT_EQ(noFill.at("lastVideo"), false);
    EXPECT_EQ(noFill.at("failureRecords").at(account), 1);
    EXPECT_EQ(noFill.at("showRecords").at(account), 2);

    EXPECT_EQ(replies[20].at("ads").at("lastVideo"), false) << "closed by the player before its end";
    // The unknown outcome "sometimes" must be refused. The default of true makes a reply without
    // "ok" fail the check.
    EXPECT_EQ(replies[21].value("ok", true), false);
}

// Each network is made to fail, two by errors and one by never having a video. The second request
// shows that the first failure left nothing blocked.
TEST(AdsTest, WithEveryNetworkFailingVideosAnswerAtOnceAndTheGamePlaysOn)
{
    const auto replies = Play({kToMain, {{"cmd", "ads"}, {"play", true}}, Wait(0.5), kState,
                               {{"cmd", "ads"}, {"play", true}}, Wait(0.5), kState},
                              {"ads_admob_failure_rate=1", "ads_mopub_fill_rate=0", "ads_vendor_failure_rate=1"});
    ASSERT_EQ(replies.size(), 8u);
    // These are the two state replies, each taken half a second after a request; no video may be
    // left on the screen.
    for (std::size_t i : {3u, 6u}) {
        const json& ads = replies[i].at("ads");
        EXPECT_EQ(ads.at("lastVideo"), false) << i;
        EXPECT_TRUE(ads.at("simulated").at("screen").is_null());
    }
    EXPECT_EQ(replies[6].at("scene"), "Main");
}
