#include "FaultProxy.h"
#include "GameClient.h"
#include "HeadlessGame.h"
#include "ServerProcess.h"

#include "engine/net/CloudSaveProtocol.h"
#include "server/db/Database.h"
#include "server/seed/Seed.h"
#include "support/TempFolder.h"
#include "support/TutorialScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

// The real game headless against the real server: progress goes to the cloud and comes back on a
// fresh data folder by a recovery code, two folders playing in turn keep the newer progress and
// put the other aside on both sides, a kill or a lost reply during an upload loses nothing and
// stores nothing twice, and without a backend nothing goes anywhere.

namespace parkfuse::test {
namespace {

using nlohmann::json;
using Protocol = net::CloudSaveProtocol;
using namespace std::chrono_literals;

constexpr const char* kUpload = "/api/extApi/cloud/save/upload";

// What must come back whole: every part of the progress but the coins, which earn on.
json Progress(const json& state, bool dayBound)
{
    json progress;
    for (const char* key : {"board", "level", "diamonds", "signTimes", "missionTimes", "receivedRecords", "flowers",
                            "intimacy", "skins", "skillRecord", "assistantRecord", "guidePassed", "work"})
        progress[key] = state.value(key, json());
    // What belongs to one day only: compared unless the test ran across midnight.
    if (dayBound)
        for (const char* key : {"signedToday", "todayRecord", "todayMaxFill", "luckyTimes"})
            progress[key] = state.value(key, json());
    return progress;
}

// Why the progress kept aside last was put there ("" for none).
std::string AsideReason(const json& state)
{
    const json& aside = state.at("cloud").at("aside");
    return aside.is_object() ? aside.value("reason", "") : "";
}

// True when no calendar day begins within the next ten minutes, which the clocks may run ahead.
bool SameDayAhead()
{
    const std::time_t now = std::time(nullptr);
    const std::time_t later = now + 600;
    std::tm a{};
    std::tm b{};
    localtime_r(&now, &a);
    localtime_r(&later, &b);
    return a.tm_yday == b.tm_yday;
}

class CloudSaveGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        mApp = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.front();
        mDayBound = SameDayAhead();
    }
    void TearDown() override
    {
        mProxy.reset();
        mServer.Terminate();
    }

    void StartServer(const std::vector<std::string>& extra = {}, bool proxy = false)
    {
        std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--db", (mDir.Path() / "server.sqlite3").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        mServerPort = mServer.Start(args, mDir.Path() / "server.log");
        ASSERT_GT(mServerPort, 0) << testing_support::ReadFile(mDir.Path() / "server.log");
        mPort = mServerPort;
        if (proxy) {
            mProxy = std::make_unique<FaultProxy>(mServerPort);
            mPort = mProxy->Start();
            ASSERT_GT(mPort, 0);
        }
    }

    // A run of the game on folder `name`, in the main scene with its start's dialogs closed.
    std::unique_ptr<HeadlessGame> Run(const std::string& name, double settle = 1, std::vector<std::string> extra = {},
                                      double interval = 2, bool online = true)
    {
        std::vector<std::string> args = {"--set", "cloud_save_interval=" + std::to_string(interval), "--set",
                                         "cloud_save_settle=" + std::to_string(settle)};
        for (const char* network : {"admob", "mopub", "vendor"}) {
            args.insert(args.end(), {"--set", std::string("ads_") + network + "_latency=0.1"});
            args.insert(args.end(), {"--set", std::string("ads_") + network + "_video_length=1"});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        auto game = std::make_unique<HeadlessGame>(mDir.Path() / name, online ? mPort : 0, 0.05, args);
        game->ToMain();
        game->Wait(0.6);
        game->CloseDialogs();
        return game;
    }

    // The tutorial, a second level-up (the first assistant, an achievement) and the day's
    // sign-in for a video, every diamond change delivered.
    static void PlayARichGame(HeadlessGame& game)
    {
        for (const json& command : testing_support::TutorialCommands())
            game.Ask(command);
        for (const json& command :
             {json{{"cmd", "tap"}, {"node", "**/buttonBuy"}}, json{{"cmd", "tap"}, {"node", "**/buttonBuy"}},
              json{{"cmd", "drag"}, {"from", "**/Place0"}, {"to", "**/Place2"}, {"frames", 6}},
              json{{"cmd", "drag"}, {"from", "**/Place2"}, {"to", "**/Place1"}, {"frames", 6}}})
            game.Ask(command);
        game.Wait(1);
        game.CloseDialogs();
        game.Ask({{"cmd", "tap"}, {"node", "**/ToggleMission"}});
        game.Ask({{"cmd", "frames"}, {"n", 2}});
        game.Ask({{"cmd", "ads"}, {"next", "reward"}});
        game.Ask({{"cmd", "tap"}, {"node", "**/buttonSign"}});
        game.Wait(3);
        game.CloseDialogs();
        const json state = game.PlayUntil(HeadlessGame::Delivered, 30);
        ASSERT_TRUE(HeadlessGame::Delivered(state)) << state.dump();
        ASSERT_EQ(state.at("level"), 3);
        ASSERT_EQ(state.at("signTimes"), 1);
    }

    // Plays on until an upload made after this call is answered; the state then.
    static json Uploaded(HeadlessGame& game)
    {
        const int64_t before = game.State().at("cloud").value("uploads", int64_t{0});
        const json state = game.PlayUntil(
            [before](const json& s) {
                const json& cloud = s.at("cloud");
                return cloud.value("uploads", int64_t{0}) > before && !cloud.value("waiting", true);
            },
            40);
        EXPECT_GT(state.at("cloud").value("uploads", int64_t{0}), before) << state.dump();
        return state;
    }

    // Plays a few frames at a time until the node shows: the panels wait on the server's replies,
    // which take wall time that a busy machine stretches, however fast the frames run.
    static void Shown(HeadlessGame& game, const std::string& node)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!game.Ask({{"cmd", "find"}, {"node", node}}).value("visible", false)
               && std::chrono::steady_clock::now() < deadline) {
            game.Ask({{"cmd", "frames"}, {"n", 2}});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The settings panel and its cloud-save panel over it.
    static void OpenCloudPanel(HeadlessGame& game)
    {
        game.Ask({{"cmd", "tap"}, {"node", "**/buttonSettings"}});
        game.Ask({{"cmd", "frames"}, {"n", 3}});
        Shown(game, "**/buttonCloud");
        game.Ask({{"cmd", "tap"}, {"node", "**/buttonCloud"}});
        game.Ask({{"cmd", "frames"}, {"n", 2}});
    }
    // The back key, once for each panel open.
    static void Back(HeadlessGame& game, int times)
    {
        for (int i = 0; i < times; ++i) {
            game.Ask({{"cmd", "key"}, {"key", "Escape"}});
            game.Ask({{"cmd", "frames"}, {"n", 2}});
        }
    }

    // A new recovery code, made through the settings panel; the panels closed again.
    static std::string MakeCode(HeadlessGame& game)
    {
        OpenCloudPanel(game);
        Shown(game, "**/buttonNewCode");
        game.Ask({{"cmd", "tap"}, {"node", "**/buttonNewCode"}});
        game.Ask({{"cmd", "frames"}, {"n", 2}});
        Shown(game, "**/confirmPanel/Panel/buttonConfirm");
        game.Ask({{"cmd", "tap"}, {"node", "**/confirmPanel/Panel/buttonConfirm"}});
        std::string code;
        for (int i = 0; i < 500 && code.empty(); ++i) {
            game.Ask({{"cmd", "frames"}, {"n", 2}});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            code = game.Ask({{"cmd", "find"}, {"node", "**/textRecoveryCode"}}).value("text", "");
        }
        EXPECT_EQ(code.size(), 29u) << code;
        // Shown once: gone with the panel, which the back key closes alone.
        Back(game, 1);
        EXPECT_TRUE(game.Ask({{"cmd", "find"}, {"node", "**/buttonCloud"}}).value("visible", false));
        game.Ask({{"cmd", "tap"}, {"node", "**/buttonCloud"}});
        game.Ask({{"cmd", "frames"}, {"n", 2}});
        EXPECT_EQ(game.Ask({{"cmd", "find"}, {"node", "**/textRecoveryCode"}}).value("text", "?"), "");
        Back(game, 2);
        return code;
    }

    // Types a code into the settings panel (opened from the fresh install's offer when it shows)
    // and confirms; the state once the game has started over, or the state with the refusal.
    static json UseCode(HeadlessGame& game, const std::string& code, bool fromOffer)
    {
        if (fromOffer) {
            Shown(game, "**/recoveryOffer");
            game.Ask({{"cmd", "tap"}, {"node", "**/recoveryOffer"}});
            game.Ask({{"cmd", "frames"}, {"n", 3}});
        } else {
            OpenCloudPanel(game);
        }
        Shown(game, "**/inputRecoveryCode");
        game.Ask({{"cmd", "tap"}, {"node", "**/inputRecoveryCode"}});
        game.Ask({{"cmd", "type"}, {"node", "**/inputRecoveryCode"}, {"text", code}});
        game.Ask({{"cmd", "tap"}, {"node", "**/buttonUseCode"}});
        game.Ask({{"cmd", "frames"}, {"n", 2}});
        Shown(game, "**/confirmPanel/Panel/buttonConfirm");
        game.Ask({{"cmd", "tap"}, {"node", "**/confirmPanel/Panel/buttonConfirm"}});
        const json state = game.PlayUntil(
            [](const json& s) { return s.value("scene", "") == "Loading" || !s.value("toasts", json::array()).empty(); },
            10, 0.05);
        if (state.value("scene", "") != "Loading")
            return state;
        game.ToMain();
        game.Wait(1);
        game.CloseDialogs();
        return game.State();
    }

    // The account's cloud saves as the server lists them.
    json Saves(const std::string& userId)
    {
        GameClient client(mServerPort, mApp);
        const json reply = client.Get(std::string(Protocol::kListPath), {}, userId);
        EXPECT_EQ(reply.value("code", -1), 0) << reply.dump();
        return reply.is_object() ? reply.at("data").value("list", json::array()) : json::array();
    }
    // Whether the earning rules hold the account.
    bool Held(const std::string& userId)
    {
        server::Database database((mDir.Path() / "server.sqlite3").string());
        auto connection = database.Acquire();
        auto row = connection->Prepare("SELECT COUNT(*) FROM account_holds WHERE user_id = ? AND state = 'held'");
        row.Bind(1, userId);
        return row.Step() && row.Int(0) > 0;
    }
    static int Count(const json& saves, bool aside)
    {
        int count = 0;
        for (const auto& save : saves)
            count += save.value("aside", false) == aside ? 1 : 0;
        return count;
    }

    testing_support::TempFolder mDir;
    server::AppInfo mApp;
    bool mDayBound = true;
    ServerProcess mServer;
    int mServerPort = 0;
    int mPort = 0;
    std::unique_ptr<FaultProxy> mProxy;
};

TEST_F(CloudSaveGameTest, ARecoveryCodeBringsTheGameToAFreshFolderAndTheNewerGameWinsLater)
{
    StartServer();
    // The first computer plays, uploads, shows a code and quits (its last upload goes then).
    auto first = Run("a");
    PlayARichGame(*first);
    const json played = Uploaded(*first);
    const std::string user = played.at("backend").value("userId", "");
    const std::string code = MakeCode(*first);
    EXPECT_EQ(first->Quit(), 0);
    ASSERT_GE(Saves(user).size(), 1u);

    // A fresh folder: its own new account, the tutorial waiting, the offer to use a code.
    auto second = Run("b");
    const json fresh = second->State();
    EXPECT_FALSE(fresh.at("guidePassed").get<bool>());
    EXPECT_NE(fresh.at("backend").value("userId", ""), user);
    ASSERT_TRUE(second->Ask({{"cmd", "find"}, {"node", "**/recoveryOffer/Body"}}).value("visible", false));
    // A wrong code is refused with a clear message and changes nothing.
    std::string wrong = code;
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    const json refused = UseCode(*second, wrong, true);
    EXPECT_EQ(refused.value("toasts", json::array()), json::array({"That recovery code is not right."}));
    EXPECT_EQ(refused.value("scene", ""), "Main");
    EXPECT_EQ(refused.at("backend").value("userId", ""), fresh.at("backend").value("userId", ""));
    Back(*second, 2);
    second->Wait(2);

    // The right code, as typed by a person: the first computer's game, account and all.
    std::string typed = code;
    for (char& c : typed)
        c = c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const json restored = UseCode(*second, typed, true);
    ASSERT_EQ(restored.value("scene", ""), "Main") << restored.dump();
    EXPECT_EQ(restored.at("backend").value("userId", ""), user) << "logged in as that account";
    EXPECT_TRUE(restored.at("backend").value("loginCertify", false));
    EXPECT_EQ(Progress(restored, mDayBound), Progress(played, mDayBound));
    EXPECT_GE(restored.at("coins").get<double>(), played.at("coins").get<double>() - 1);
    EXPECT_EQ(AsideReason(restored), "restore") << "the fresh game, kept aside";

    // It plays on (later, by its clock) and quits.
    second->MoveClock(100);
    second->Ask({{"cmd", "tap"}, {"node", "**/buttonBuy"}});
    second->Wait(1);
    const json moved = Uploaded(*second);
    EXPECT_EQ(second->Quit(), 0);

    // The first computer starts again: the cloud's game is newer than what it played last, so it
    // wins, and the first computer's own is kept aside, here and in the cloud.
    auto again = Run("a");
    const json back = again->PlayUntil([](const json& s) { return !s.at("cloud").value("waiting", true); }, 10);
    EXPECT_EQ(Progress(back, mDayBound), Progress(moved, mDayBound));
    EXPECT_NE(back.at("board"), played.at("board"));
    EXPECT_EQ(AsideReason(back), "restore");
    EXPECT_EQ(Count(Saves(user), true), 1) << Saves(user).dump();
    EXPECT_EQ(again->Quit(), 0);
}

// What a fresh game earned while the server could not take it is still waiting when a recovery
// code switches the game to another account: it goes to the account it was earned under, and the
// restored account's balance and earning rules see nothing of the progress set aside.
TEST_F(CloudSaveGameTest, ChangesWaitingAtARestoreGoToTheAccountTheyWereEarnedUnder)
{
    StartServer({}, true);
    auto first = Run("a");
    PlayARichGame(*first);
    const std::string user = Uploaded(*first).at("backend").value("userId", "");
    const std::string code = MakeCode(*first);
    EXPECT_EQ(first->Quit(), 0);
    const double balance = ServerBalance(mServerPort, mApp, user);
    ASSERT_GT(balance, 0);

    auto second = Run("b");
    const std::string fresh = second->State().at("backend").value("userId", "");
    const double freshBalance = ServerBalance(mServerPort, mApp, fresh);
    mProxy->FailPath("/user/data/change");
    for (const json& command : testing_support::TutorialCommands())
        second->Ask(command);
    second->Wait(1);
    second->CloseDialogs();
    const json earned = second->State();
    const double waiting = earned.at("backend").value("pendingDiamonds", 0.0);
    ASSERT_GT(earned.at("backend").value("waitingChanges", 0), 0) << earned.dump();

    const json restored = UseCode(*second, code, false);
    ASSERT_EQ(restored.value("scene", ""), "Main") << restored.dump();
    ASSERT_EQ(restored.at("backend").value("userId", ""), user);
    mProxy->FailPath("");
    const json state = second->PlayUntil(HeadlessGame::Delivered, 30);
    ASSERT_TRUE(HeadlessGame::Delivered(state)) << state.dump();
    EXPECT_EQ(ServerBalance(mServerPort, mApp, fresh), freshBalance + waiting) << "sent for the fresh account";
    EXPECT_EQ(ServerBalance(mServerPort, mApp, user), balance) << "nothing of the progress set aside";
    const json shown = second->PlayUntil([&](const json& s) { return s.at("diamonds").get<double>() == balance; }, 10);
    EXPECT_EQ(shown.at("diamonds").get<double>(), balance) << "the game shows the restored account's";
    EXPECT_FALSE(Held(user)) << "the fresh game's rewards were not judged as the restored account's";
    EXPECT_EQ(second->Quit(), 0);
}

TEST_F(CloudSaveGameTest, AGameNewerThanTheCloudsGoesUpAndTheCloudsIsKeptAsideOnBothSides)
{
    StartServer();
    auto first = Run("a");
    for (const json& command : testing_support::TutorialCommands())
        first->Ask(command);
    const json uploaded = Uploaded(*first);
    const std::string user = uploaded.at("backend").value("userId", "");
    const std::string code = MakeCode(*first);
    EXPECT_EQ(first->Quit(), 0);

    // The second folder takes the game over and uploads it as it quits, later by its clock.
    auto second = Run("b");
    ASSERT_EQ(UseCode(*second, code, true).at("backend").value("userId", ""), user);
    second->MoveClock(100);
    second->Ask({{"cmd", "tap"}, {"node", "**/buttonBuy"}});
    second->Wait(1);
    EXPECT_EQ(second->Quit(), 0);

    // The first folder plays on offline, later still: its own game is now the newest.
    auto offline = Run("a", 1, {}, 2, false);
    offline->MoveClock(200);
    offline->Ask({{"cmd", "tap"}, {"node", "**/buttonBuy"}});
    offline->Ask({{"cmd", "tap"}, {"node", "**/buttonBuy"}});
    offline->Wait(6); // its exit time is stamped every 5 s
    const json mine = offline->State();
    EXPECT_FALSE(mine.at("cloud").value("connected", true));
    EXPECT_EQ(mine.at("cloud").value("uploads", -1), 0) << "offline: nothing goes up";
    OpenCloudPanel(*offline);
    for (const char* line : {"**/textCloudEntry", "**/textCloudStatus"})
        EXPECT_EQ(offline->Ask({{"cmd", "find"}, {"node", line}}).value("text", ""), "Offline: kept on this computer only.");
    EXPECT_FALSE(offline->Ask({{"cmd", "find"}, {"node", "**/buttonRestoreCloud"}}).value("interactable", true));
    Back(*offline, 2);
    EXPECT_EQ(offline->Quit(), 0);

    // Online again: the game here wins over the cloud's and goes up; the cloud's is kept aside
    // on the server and here.
    auto online = Run("a", 12); // the loading bar alone takes five seconds
    online->MoveClock(250);
    const json won = Uploaded(*online);
    EXPECT_EQ(Progress(won, mDayBound), Progress(mine, mDayBound));
    EXPECT_EQ(AsideReason(won), "displaced") << won.at("cloud").dump();
    const json saves = Saves(user);
    EXPECT_EQ(Count(saves, true), 1) << saves.dump();
    EXPECT_EQ(saves.at(0).value("saveId", 0), won.at("cloud").value("base", -1)) << "the newest is this game's";
    EXPECT_EQ(online->Quit(), 0);
}

TEST_F(CloudSaveGameTest, AKillOrALostReplyDuringAnUploadLosesNothingAndStoresNothingTwice)
{
    StartServer({}, true);
    // Long intervals: no other upload comes between the ones looked at.
    auto game = Run("a", 1, {}, 10);
    for (const json& command : testing_support::TutorialCommands())
        game->Ask(command);
    const std::string user = Uploaded(*game).at("backend").value("userId", "");

    // The server stores an upload and its reply is lost past the game's time-out: the game sends
    // it again under its key, the server knows it, and it is stored once.
    const size_t before = Saves(user).size();
    mProxy->LoseReplies(kUpload, 1, 1500ms);
    game->Ask({{"cmd", "tap"}, {"node", "**/buttonBuy"}});
    Uploaded(*game);
    EXPECT_EQ(mProxy->Lost(), 1);
    EXPECT_GE(mProxy->Forwarded(kUpload), 2) << "sent again";
    EXPECT_EQ(Saves(user).size(), before + 1) << Saves(user).dump();

    // A slow server: the game is killed while an upload is on its way.
    mProxy->SetDelay(800ms);
    mProxy->SetMode(FaultProxy::Mode::Slow);
    game->Ask({{"cmd", "tap"}, {"node", "**/buttonBuy"}});
    const json killed = game->PlayUntil([](const json& s) { return s.at("cloud").value("uploading", false); }, 30, 0.1);
    ASSERT_TRUE(killed.at("cloud").value("uploading", false));
    game->Kill();
    mProxy->SetMode(FaultProxy::Mode::Forward);

    // Nothing of the game is lost, and the cloud's newest save is whole and restorable.
    auto next = Run("a", 1, {}, 10);
    const json state = next->State();
    EXPECT_EQ(Progress(state, mDayBound), Progress(killed, mDayBound));
    const json saves = Saves(user);
    ASSERT_FALSE(saves.empty());
    GameClient client(mServerPort, mApp);
    const json newest = client.Get(std::string(Protocol::kFetchPath), {}, user);
    ASSERT_EQ(newest.value("code", -1), 0);
    const json save = json::parse(newest.at("data").value("save", ""), nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save.value("format", 0), Protocol::kFormat);
    EXPECT_GT(save.value("entries", json::object()).size(), 5u);
    Uploaded(*next);
    EXPECT_EQ(next->Quit(), 0);
}

TEST_F(CloudSaveGameTest, AKillAtAnyCommitOfARestoreLeavesOneGameWhole)
{
    StartServer();
    auto first = Run("a");
    for (const json& command : testing_support::TutorialCommands())
        first->Ask(command);
    const json theirs = Uploaded(*first);
    const std::string code = MakeCode(*first);
    EXPECT_EQ(first->Quit(), 0);
    auto fresh = Run("fresh");
    const json mine = fresh->State();
    EXPECT_EQ(fresh->Quit(), 0);

    // Killed just before and just after each commit from the confirmation on, until the one that
    // writes the restore: every start after shows the one game or the other, its account with it,
    // the old one up to just before that commit and the new one from just after it.
    bool restoredAfter = false;
    bool oldBefore = false;
    for (std::uint64_t commit = 1; commit <= 8 && !restoredAfter; ++commit)
        for (const char* moment : {"before", "after"}) {
            SCOPED_TRACE(std::to_string(commit) + " " + moment);
            std::filesystem::remove_all(mDir.Path() / "b");
            std::filesystem::copy(mDir.Path() / "fresh", mDir.Path() / "b", std::filesystem::copy_options::recursive);
            auto game = Run("b");
            game->Ask({{"cmd", "tap"}, {"node", "**/recoveryOffer"}});
            game->Ask({{"cmd", "frames"}, {"n", 3}});
            game->Ask({{"cmd", "type"}, {"node", "**/inputRecoveryCode"}, {"text", code}});
            game->Ask({{"cmd", "tap"}, {"node", "**/buttonUseCode"}});
            game->Ask({{"cmd", "frames"}, {"n", 2}});
            game->Ask({{"cmd", "killpoint"}, {"commit", commit}, {"moment", moment}});
            game->Ask({{"cmd", "tap"}, {"node", "**/confirmPanel/Panel/buttonConfirm"}});
            json reply;
            for (int i = 0; i < 60; ++i) {
                reply = game->Try({{"cmd", "wait"}, {"seconds", 0.1}});
                if (reply.is_discarded())
                    break;
            }
            ASSERT_TRUE(reply.is_discarded()) << "the restore and the start after it commit more than this";
            EXPECT_EQ(game->Ended(), -1) << "killed by its kill point";
            auto after = Run("b");
            const json state = after->State();
            const bool restored = state.at("backend").value("userId", "") == theirs.at("backend").value("userId", "");
            EXPECT_EQ(Progress(state, mDayBound), Progress(restored ? theirs : mine, mDayBound)) << state.dump();
            if (std::string(moment) == "before")
                oldBefore = !restored;
            else
                restoredAfter = restored;
            EXPECT_EQ(after->Quit(), 0);
        }
    EXPECT_TRUE(restoredAfter) << "the restore's commit was reached";
    EXPECT_TRUE(oldBefore) << "just before the restore's commit the old game is whole";
}

TEST_F(CloudSaveGameTest, AnUploadPastTheServersBoundIsRefusedAndTheGamePlaysOn)
{
    // A fresh game's save fits; one with the tutorial's cars and records does not.
    StartServer({"--max-save-bytes", "1024"});
    auto game = Run("a");
    for (const json& command : testing_support::TutorialCommands())
        game->Ask(command);
    game->Wait(3);
    const json grown = game->State();
    const std::string user = grown.at("backend").value("userId", "");
    const size_t held = Saves(user).size();
    game->Wait(8);
    const json state = game->State();
    EXPECT_EQ(state.at("cloud").value("uploads", -1), grown.at("cloud").value("uploads", -2));
    EXPECT_FALSE(state.at("cloud").value("waiting", true)) << "refused for good, not sent again at once";
    EXPECT_EQ(Saves(user).size(), held);
    for (const auto& save : Saves(user))
        EXPECT_LE(save.value("size", 0), 1024);
    EXPECT_EQ(state.at("level"), 2);
    EXPECT_EQ(game->Quit(), 0);
    auto next = Run("a");
    EXPECT_EQ(next->State().at("level"), 2);
    EXPECT_EQ(next->Quit(), 0);
}

} // namespace
} // namespace parkfuse::test
