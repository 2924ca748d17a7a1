/*
 * Plays the shop, the lucky wheel, the speed-up and the offline earnings in the real program and
 * checks the state it reports. Each test builds a list of JSON commands, hands it to `Play` and
 * reads the replies by position: the command at index i of its list is answered at i + 1, or at i
 * + 4 in test mode, because of the start commands put in front. A command added to a list
 * therefore moves the indexes after it. Progress passes from one run to the next only through the
 * data folder in `Run`, which the caller owns.
 */
#include "support/AssetFolder.h"
#include "support/ChildProcess.h"
#include "support/DriverReplies.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// One run of the real game through the driver on `data`, with the shipped configuration
// changed by `config`, quick simulated videos (1 s) and a step of 0.05 s; "quit" is added and
// every reply must be ok. The replies start with the start's own (one line, or three in test
// mode, which starts through the test button) and end with the quit's.
struct Run {
    // A reference, so the folder has to outlive the run; the same one given to a second run
    // continues the saved game. Callers name the fields in braces, which C++ accepts only in the
    // order of declaration.
    const testing_support::TempFolder& data;
    json config = json::object();
    bool testMode = false;
    const char* clock = "2026-12-24T10:00:00";
};

// `lines` is a copy, since the start commands are put in front of it; the caller's list keeps its
// size for working out indexes.
std::vector<json> Play(const Run& run, std::vector<json> lines)
{
    testing_support::AssetFolder overlay;
    std::ifstream in(PARKFUSE_SOURCE_DIR "/assets/Data/GameConfig.json");
    json config = json::parse(in);
    // Replaces top-level keys of the shipped configuration and keeps the others. "_isTest" is set
    // afterwards, so `testMode` decides even if `config` holds that key.
    config.update(run.config);
    config["_isTest"] = run.testMode;
    overlay.Write("Data/GameConfig.json", config.dump());
    std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", run.data.Path().string(),
                                     "--no-backend", "--seed", "7", "--dt", "0.05", "--clock", run.clock,
                                     "--assets", overlay.Root().string() + ":" + PARKFUSE_SOURCE_DIR "/assets",
                                     "--set", "ads_interstitial_length=0"};
    // With 0.1 s of latency and 1 s of video, a Wait(2) after the tap is enough to see a video
    // through.
    for (const char* network : {"admob", "mopub", "vendor"}) {
        args.insert(args.end(), {"--set", std::string("ads_") + network + "_latency=0.1"});
        args.insert(args.end(), {"--set", std::string("ads_") + network + "_video_length=1"});
    }
    // Test mode puts four commands in front, the normal start one: 150 frames of 0.05 s, which is
    // 7.5 s for loading. The explicit json there keeps the braces one command; without it they
    // could be read as a list of two.
    if (run.testMode)
        lines.insert(lines.begin(), {{{"cmd", "frames"}, {"n", 5}},
                                     {{"cmd", "tap"}, {"node", "**/buttonAuth"}},
                                     {{"cmd", "until"}, {"node", "**/BottomBar"}, {"visible", true}, {"timeout", 20}},
                                     {{"cmd", "wait"}, {"seconds", 1}}});
    else
        lines.insert(lines.begin(), json{{"cmd", "frames"}, {"n", 150}});
    std::string script;
    for (const auto& line : lines)
        script += line.dump() + "\n";
    const auto result = testing_support::RunProcess(PARKFUSE_BIN_DIR "/parkfuse", args, script + "{\"cmd\":\"quit\"}\n");
    EXPECT_EQ(result.exitCode, 0);
    auto replies = testing_support::DriverReplies(result.out);
    // `lines` holds the start commands by now, so only the quit is added. Measured by the caller's
    // own list the count is size + 2, or size + 5 in test mode.
    EXPECT_EQ(replies.size(), lines.size() + 1);
    for (std::size_t i = 0; i < replies.size(); ++i)
        EXPECT_EQ(replies[i].value("ok", false), true) << i << ": " << replies[i].dump();
    return replies;
}

const json kState = {{"cmd", "state"}};
json Tap(const std::string& node) { return {{"cmd", "tap"}, {"node", node}}; }
json Wait(double seconds) { return {{"cmd", "wait"}, {"seconds", seconds}}; }
json Drag(const std::string& from, const std::string& to) { return {{"cmd", "drag"}, {"from", from}, {"to", to}, {"frames", 5}}; }
// Sets how the next video ends ("reward" or "skip") and starts none, so it has to come before the
// tap that plays the video.
json Ads(const char* next) { return {{"cmd", "ads"}, {"next", next}}; }
json Find(const std::string& node) { return {{"cmd", "find"}, {"node", node}}; }
json Shot(const std::filesystem::path& path) { return {{"cmd", "screenshot"}, {"path", path.string()}}; }

// Two level-1 cars merged into the first level-2 car: its 500 diamonds pop the reward dialog.
const std::vector<json> kFirstMerge = {Tap("**/buttonBuy"), Tap("**/buttonBuy"), Drag("**/Place0", "**/Place1"),
                                       Wait(1)};
// The reward dialog closed by its button once that shows, then the car onto the track, which ends the tutorial.
const std::vector<json> kCloseAndTrack = {Wait(2.1), Tap("**/RewardDialog/Frame/buttonClose"), Wait(0.2),
                                          Drag("**/Place1", "**/Track"), Wait(0.5)};

std::vector<json> Join(std::initializer_list<std::vector<json>> parts)
{
    std::vector<json> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Looks for the whole text among the toasts, since several can be up at once after a row of taps.
bool HasToast(const json& state, const std::string& text)
{
    for (const auto& toast : state.at("toasts"))
        if (toast == text)
            return true;
    return false;
}

} // namespace

TEST(RewardDialogsPlayTest, TheShopBuysWithCoinsAndDiamondsAndRefusesShortCoinsAndAFullBoard)
{
    // Past the tutorial with few coins left, the shop's purchases soon run short.
    testing_support::TempFolder poor;
    std::vector<json> spend = Join({kFirstMerge, kCloseAndTrack, {Tap("**/ToggleShop"), Wait(0.2)}});
    for (int i = 0; i < 6; ++i)
        spend.push_back(Tap("**/ShopItem0/buttonBuy"));
    spend.push_back(kState);
    // 400 coins have to cover the tutorial's two cars and at least one from the shop, but not six
    // more.
    auto replies = Play({.data = poor, .config = {{"DefaultCoinAmount", 400}}}, spend);
    ASSERT_EQ(replies.size(), spend.size() + 2);
    // The state is the last command of `spend`, at size - 1, so its reply is at size.
    const json& refused = replies[spend.size()];
    EXPECT_EQ(refused.at("dialogs"), json::array({"Shop"}));
    // The tutorial's car on the track still counts on the board. Six successful purchases would
    // make 1 + 6 = 7, so fewer than 7 means one was refused, and at least 2 means one went
    // through.
    EXPECT_GE(refused.at("board").size(), 2u) << "bought for coins";
    EXPECT_LT(refused.at("board").size(), 7u) << refused.at("board");
    EXPECT_TRUE(HasToast(refused, "Not enough coins!")) << refused.at("toasts");

    testing_support::TempFolder rich;
    testing_support::TempFolder shots;
    std::vector<json> lines = Join({kFirstMerge, kCloseAndTrack,
                                    {Tap("**/buttonUpgrade"), Tap("**/buttonUpgrade"), kState, Tap("**/ToggleShop"),
                                     Wait(0.2), Tap("**/ShopItem1/buttonBuy"), kState}});
    // The list has 16 commands here, so this is 12, the index of the tap on ToggleShop. In test
    // mode the state before it, at 11, is answered at 15 = 12 + 3, and the one after the purchase,
    // at 15, at 19 = 12 + 7.
    const std::size_t beforeDiamond = lines.size() - 4;
    // The board holds 2 cars before the loop: ten purchases fill it to 12 and the eleventh is
    // refused.
    for (int i = 0; i < 11; ++i)
        lines.push_back(Tap("**/ShopItem0/buttonBuy"));
    lines.push_back(kState);
    lines.push_back(Shot(shots.Path() / "shop.png"));
    // This replaces the vector that `refused` refers into, so `refused` must not be read from here
    // on.
    replies = Play({.data = rich, .config = {{"DefaultCoinAmount", 1000000}}, .testMode = true}, lines);
    ASSERT_EQ(replies.size(), lines.size() + 5);
    const json& level4 = replies[beforeDiamond + 3];
    EXPECT_EQ(level4.at("level"), 4);
    EXPECT_EQ(level4.at("diamonds"), 500);
    const json& diamond = replies[beforeDiamond + 7];
    EXPECT_EQ(diamond.at("diamonds"), 350) << "level 2 for its 150 diamonds";
    EXPECT_EQ(diamond.at("board").size(), 2u);
    EXPECT_EQ(diamond.at("board")[0].at("id"), 2);
    // Counted from the end: the quit, the screenshot, then this state.
    const json& full = replies[replies.size() - 3];
    EXPECT_EQ(full.at("board").size(), 12u);
    EXPECT_TRUE(HasToast(full, "There is no empty place!")) << full.at("toasts");
    EXPECT_GT(std::filesystem::file_size(shots.Path() / "shop.png"), 20000u);
}

TEST(RewardDialogsPlayTest, TheWheelSpinsFreeTwiceThenForAVideoThenForDiamondsAndPaysThePrizeUnderThePointer)
{
    testing_support::TempFolder data;
    testing_support::TempFolder shots;
    // The first level-up's 500 diamonds doubled by a video pay the diamond spin.
    std::vector<json> lines = Join({kFirstMerge, {Ads("reward"), Tap("**/RewardDialog/Frame/buttonDouble"), Wait(2), kState},
                                    {Drag("**/Place1", "**/Track"), Wait(0.5), Tap("**/ToggleLucky"), Wait(0.5)}});
    // Index 7 of the list is the state after the doubled reward: four commands of the first merge,
    // the video setting, the tap and the wait come before it.
    const std::size_t doubled = 1 + 7;
    // One spin to play: its button and whether a video has to be set up first. `at` is filled in
    // while the script is built and read after the run.
    struct Spin {
        const char* button;
        bool video;
        std::size_t at = 0; // the first reply of its checks
    };
    std::vector<Spin> spins = {{"buttonFree", false}, {"buttonFree", false}, {"buttonFree", true}, {"buttonDiamond", false}};
    for (std::size_t s = 0; s < spins.size(); ++s) {
        if (spins[s].video)
            lines.push_back(Ads("reward"));
        lines.push_back(Tap(std::string("**/LuckyDialog/Frame/") + spins[s].button));
        lines.push_back({{"cmd", "until"}, {"node", "**/RewardDialog"}, {"visible", true}, {"timeout", 8}});
        // The reply index of the state pushed next. From there the prize text is at + 1, the
        // pointer at + 5 and the twelve tiles at + 6 to at + 17; a command put in between has to
        // be counted in the checks below.
        spins[s].at = lines.size() + 1;
        lines.push_back(kState);
        lines.push_back(Find("**/RewardDialog/Frame/Reward/textReward"));
        lines.push_back(Wait(2.1));
        // Closed, the strip idles on from the prize; a tile's width takes it almost a second.
        lines.push_back(Tap("**/RewardDialog/Frame/buttonClose"));
        // The picture and the positions are taken with no wait after the closing tap, while the
        // prize is still under the pointer.
        lines.push_back(Shot(shots.Path() / ("spin" + std::to_string(s) + ".png")));
        lines.push_back(Find("**/LuckyDialog/Frame/pointer"));
        for (int j = 0; j < 12; ++j)
            lines.push_back(Find("**/LuckyItem" + std::to_string(j) + "/amount"));
        lines.push_back(Wait(0.3));
    }
    lines.push_back(kState);
    const auto replies = Play({.data = data}, lines);
    ASSERT_EQ(replies.size(), lines.size() + 2);

    EXPECT_EQ(replies[doubled].at("diamonds"), 1000) << "a doubled reward";
    EXPECT_EQ(replies[doubled].at("dialogs"), json::array());

    for (std::size_t s = 0; s < spins.size(); ++s) {
        SCOPED_TRACE(s);
        const json& state = replies[spins[s].at];
        // Gives 1, 2, 3, 3 for the four spins: the one for diamonds does not add to the count.
        EXPECT_EQ(state.at("luckyTimes"), std::min<int>(static_cast<int>(s) + 1, 3));
        EXPECT_EQ(state.at("lucky").at("state"), "Reward");
        EXPECT_EQ(state.at("lucky").at("x"), state.at("lucky").at("target"));
        EXPECT_EQ(state.at("dialogs"), json::array({"Lucky", "Reward"}));
        const json& pointer = replies[spins[s].at + 5].at("rect");
        // The middle of the pointer: its left edge plus half its width.
        const double x = pointer[0].get<double>() + pointer[2].get<double>() / 2;
        std::string under;
        for (int j = 0; j < 12; ++j) {
            const json& tile = replies[spins[s].at + 6 + static_cast<std::size_t>(j)];
            const json& r = tile.at("rect");
            // The left edge belongs to the tile and the right one does not, so a pointer exactly
            // on a border between two touching tiles matches one of them.
            if (r[0].get<double>() <= x && x < r[0].get<double>() + r[2].get<double>())
                under = tile.at("text");
        }
        EXPECT_FALSE(under.empty()) << "a prize under the pointer";
        EXPECT_EQ(replies[spins[s].at + 1].at("text"), under) << "the prize under the pointer is the one credited";
        EXPECT_TRUE(std::filesystem::exists(shots.Path() / ("spin" + std::to_string(s) + ".png")));
    }
    const json& last = replies[replies.size() - 2];
    // The balance was 1000 before the spins, so 0 also shows that no prize of this seeded run left
    // diamonds behind.
    EXPECT_EQ(last.at("diamonds"), 0) << "the diamond spin's 1000";
    EXPECT_EQ(last.at("luckyTimes"), 3);
    EXPECT_EQ(last.at("lucky").at("state"), "Idle");
    EXPECT_EQ(last.at("dialogs"), json::array({"Lucky"}));
}

TEST(RewardDialogsPlayTest, OfflineEarningsArePaidWithAndWithoutTheVideoAndTheSpeedUpIsBoughtBothWays)
{
    testing_support::TempFolder data;
    // Speed-up: refused for 1000 diamonds, then a video's 120 s; once that has run out, the
    // diamonds of the next level-up (doubled) buy 600 s.
    std::vector<json> lines = Join(
        {kFirstMerge, {Ads("reward"), Tap("**/RewardDialog/Frame/buttonDouble"), Wait(2)},
         {Drag("**/Place1", "**/Track"), Wait(0.5), Tap("**/ToggleAccelerate"), Wait(0.2),
          Tap("**/AccelarateDialog/Frame/Diamond/buttonDiamond"), kState, Ads("skip"),
          Tap("**/AccelarateDialog/Frame/Video/buttonVideo"), Wait(2.5), kState, Ads("reward"),
          Tap("**/AccelarateDialog/Frame/Video/buttonVideo"), Wait(2.5), kState},
         {Tap("**/buttonBuy"), Tap("**/buttonBuy"), Tap("**/buttonBuy"), Tap("**/buttonBuy"), Drag("**/Place0", "**/Place2"),
          Drag("**/Place3", "**/Place4"), Drag("**/Place2", "**/Place4"), Wait(1), Ads("reward"),
          Tap("**/RewardDialog/Frame/buttonDouble"), Wait(2), Wait(120), Tap("**/ToggleAccelerate"), Wait(0.2),
          Tap("**/AccelarateDialog/Frame/Diamond/buttonDiamond"), kState, Wait(6)}});
    auto replies = Play({.data = data}, lines);
    ASSERT_EQ(replies.size(), lines.size() + 2);
    // The first state is at index 12 of the list. The next two follow four commands apart, at
    // refused + 4 after the skipped video and refused + 8 after the watched one.
    const std::size_t refused = 1 + 12;
    EXPECT_TRUE(HasToast(replies[refused], "Not enough diamonds!")) << replies[refused].at("toasts");
    EXPECT_EQ(replies[refused].at("dialogs"), json::array({"Accelerate"}));
    EXPECT_EQ(replies[refused + 4].at("speedupRest"), 0) << "a skipped video buys nothing";
    EXPECT_EQ(replies[refused + 4].at("dialogs"), json::array({"Accelerate"}));
    // About 1.1 s of the 2.5 s wait go to the video, so some 1.4 s of the 120 are used up: 118.6.
    EXPECT_NEAR(replies[refused + 8].at("speedupRest").get<double>(), 118, 1.5);
    EXPECT_EQ(replies[refused + 8].at("dialogs"), json::array());
    // The closing Wait(6) and the quit come after this state. The level-3 car behind its diamonds
    // takes four purchases, in places 0, 2, 3 and 4, as the car on the track keeps Place1: two
    // merges give level 2 at places 2 and 4, a third joins them.
    const json& bought = replies[replies.size() - 3];
    EXPECT_NEAR(bought.at("speedupRest").get<double>(), 600, 0.5);
    EXPECT_EQ(bought.at("diamonds"), 0) << "1000 + 2 x 500 - 2000: the whole balance may be paid";
    EXPECT_EQ(bought.at("level"), 3);

    // Two hours away, twice: collected once without the video, then doubled by one.
    for (const bool video : {false, true}) {
        // Both rounds continue the saved game of the run above, with the clock moved on to 13:00
        // and then 16:00, so their order matters.
        SCOPED_TRACE(video);
        std::vector<json> back = {kState};
        if (video)
            back.insert(back.end(), {Ads("reward"), Tap("**/OfflineDialog/Frame/buttonDouble"), Wait(2.5)});
        else
            back.push_back(Tap("**/OfflineDialog/Frame/buttonCollect"));
        back.insert(back.end(), {kState, Wait(6)});
        replies = Play({.data = data, .clock = video ? "2026-12-24T16:00:00" : "2026-12-24T13:00:00"}, back);
        ASSERT_EQ(replies.size(), back.size() + 2);
        const json& open = replies[1];
        // The second state is the last but one in `back`, at size - 2, so its reply is at size -
        // 1: 3 without the video, 5 with it.
        const json& paid = replies[back.size() - 1];
        EXPECT_EQ(open.at("dialogs"), json::array({"Offline"}));
        const double earn = open.at("offlineEarn").get<double>();
        // Large enough for the margin of 2000 below to tell the two cases apart: from 10000, a
        // single payment stays under 12000 and a doubled one starts at 20000.
        EXPECT_GT(earn, 10000);
        const double gained = paid.at("coins").get<double>() - open.at("coins").get<double>();
        EXPECT_GE(gained, earn * (video ? 2 : 1));
        EXPECT_LT(gained, earn * (video ? 2 : 1) + 2000) << "besides the few seconds of earnings";
        EXPECT_EQ(paid.at("offlineEarn"), 0);
        EXPECT_EQ(paid.at("dialogs"), json::array());
    }
}
