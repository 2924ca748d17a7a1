/*
 * Runs the game's own backend client, frame by frame, against a real server process with a seeded
 * SQLite database. The fixture can end and restart either side on its own: the server keeps its
 * database file and the game its preference store, so the tests can see what survives a restart,
 * an outage or a lost database. Nothing in the client moves unless frames are pumped, so each test
 * starts an action and then pumps until its result shows. Starting a game ends the one before it,
 * and references to the earlier client must not be used after that.
 */
#include "ServerProcess.h"
#include "support/FramePump.h"
#include "support/GameApp.h"
#include "support/TempFolder.h"

#include "engine/prefs/PrefStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/ui/Image.h"
#include "game/GameComponents.h"
#include "game/GameStartup.h"
#include "game/ads/AdsManager.h"
#include "game/backend/Pelmora.h"
#include "game/backend/RecommendPlace.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageData.h"
#include "game/services/ItemService.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Vornhal;
using parkfuse::test::ServerProcess;
using testing_support::PumpUntil;
using testing_support::WriteFile;

namespace {

// Unsorted on purpose: the client sorts products by cost and countries by weigh as text.
constexpr const char* kSeed = R"({
  "apps": [{ "appKey": "38201746150923", "secret": "pF7kQ2xM9vLs", "currency": "pfDiamond" }],
  "settings": { "forceVersion": "", "updateUrl": "", "closeGlobalDraw": false,
                "inviteUrl": "https://parkfuse.invalid/invite?code={code}", "inviteRewardAmount": "50",
                "fillInviteRewardAmount": "20", "currencyName": "Diamond", "currencyImg": "" },
  "blacklist": [],
  "products": [
    { "id": 2, "currency": "pfDiamond", "name": "$10", "img": "", "cost": 100 },
    { "id": 1, "currency": "pfDiamond", "name": "$5", "img": "", "cost": 50 }
  ],
  "countries": [
    { "id": 1, "name": "Nine", "abbr": "NI", "img": "", "weigh": "9" },
    { "id": 2, "name": "Ten", "abbr": "TE", "img": "", "weigh": "10" }
  ],
  "ads": [{ "Type": "GoogleAds", "Weight": 50, "MaxSuccessCount": 30, "MaxFailCount": 5,
            "AppID": "remote-app", "BannerID": "remote-banner", "RewardedVideoID": "remote-video",
            "InterstitialID": "remote-interstitial", "NativeAdID": "remote-native" }],
  "promotions": [{ "position": "main", "banner_rule": "", "ads": [
    { "id": 1003, "weigh": 3, "url": "", "icon": "", "icon_type": "png", "long_url": "https://parkfuse.invalid/3" },
    { "id": 1001, "weigh": 1, "url": "", "icon": "", "icon_type": "png", "long_url": "https://parkfuse.invalid/1" },
    { "id": 1002, "weigh": 2, "url": "", "icon": "", "icon_type": "png", "long_url": "https://parkfuse.invalid/2" }
  ]}]
})";

// One install of the game (its own preference store, kept across runs) against one real server.
class PelmoraServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed file has to exist before the server starts, as its path is on the command line.
        WriteFile(mDir / "seed.json", kSeed);
        StartServer();
    }
    void TearDown() override
    {
        // The game goes first, so it is closed while its server still answers.
        StopGame();
        mServer.Terminate();
    }

    void StartServer(int port = 0)
    {
        // Port 0 takes a free port. A restart during a game must pass the old port, because the
        // running client was given its address when it started. The database path stays the same,
        // so accounts and balances outlive a restart.
        mPort = mServer.Start({"--listen", "127.0.0.1:" + std::to_string(port), "--db", Db(), "--seed",
                               (mDir / "seed.json").string()},
                              mDir / "server.log");
        ASSERT_GT(mPort, 0) << testing_support::ReadFile(mDir / "server.log");
    }
    std::string Db() const { return (mDir / "server.sqlite3").string(); }
    void Admin(const std::vector<std::string>& args)
    {
        // The command works on the database file beside the running server; for {"block", id} it
        // runs "admin block <id> --db <path>". The tests log in again afterwards to see the
        // effect.
        std::vector<std::string> all = {"admin"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--db", Db()});
        int code = -1;
        ServerProcess::Run(all, &code);
        ASSERT_EQ(code, 0);
    }

    // A run of the game on `install`'s store; the client starts in the first frame.
    Pelmora& StartGame(const std::string& install = "a")
    {
        // The old run must be gone before the shared GameConfig and LanguageData are dropped, so
        // that the new run begins without what the earlier one loaded.
        StopGame();
        GameConfig::SetLoader(nullptr);
        GameConfig::Destroy();
        LanguageData::SetLoader(nullptr);
        LanguageData::Destroy();
        engine::ApplicationParts parts;
        std::string error;
        // Each install name has its own folder and so its own stored user id: "a" and "b" are two
        // players, while "a" twice is the same player starting the game again.
        std::filesystem::create_directories(mDir / install);
        parts.prefs = engine::PrefStore::Open(mDir / install / "prefs.sqlite3", error);
        // Read once per run, so mPort must hold the current server's port by now.
        parts.settings.Set("backend", "http://127.0.0.1:" + std::to_string(mPort));
        parts.settings.Set("request_timeout", "1");
        mGame = std::make_unique<game_testing::GameApp>(std::move(parts));
        RegisterGameComponents(mGame->App().Registry());
        Vornhal::StartGame(mGame->App());
        return *Pelmora::Find();
    }
    void StopGame()
    {
        if (mGame)
            mGame->Close();
        // The game is destroyed before the config it may still read.
        mGame.reset();
        GameConfig::SetLoader(nullptr);
        GameConfig::Destroy();
    }
    bool Pump(const std::function<bool()>& done, double seconds = 8) { return PumpUntil(mGame->App(), done, seconds); }
    // Runs the whole login sequence and waits for the follow-up replies.
    Pelmora& Login(const std::string& install = "a")
    {
        Pelmora& client = StartGame(install);
        // Starts the login as a routine of the client and runs frames until it ends. The returned
        // reference belongs to this run and is good only until the next StartGame, Login or
        // StopGame.
        const auto handle = client.StartRoutine(client.WaitForLogin(5));
        EXPECT_TRUE(Pump([handle] { return handle.IsDone(); }));
        return client;
    }
    engine::PrefStore& Prefs() { return mGame->App().Prefs(); }

    // mDir refers to this folder's path, so mTemp must come first. Destruction runs the other way:
    // the game, then the server, then the folder.
    testing_support::TempFolder mTemp;
    const std::filesystem::path& mDir = mTemp.Path();
    ServerProcess mServer;
    int mPort = 0;
    std::unique_ptr<game_testing::GameApp> mGame;
};

} // namespace

TEST_F(PelmoraServerTest, RegistersOnceLogsInAndLoadsTheCatalogue)
{
    Pelmora& client = Login();
    EXPECT_TRUE(client.timeSynced);
    const std::string id = Prefs().GetString(Pelmora::USER_ID_KEY);
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(client.GetUserId(), id);
    EXPECT_TRUE(Prefs().Has(Pelmora::REGISTER_TIME_KEY));
    EXPECT_TRUE(client.LoginCertify);
    EXPECT_TRUE(client.EntrySwitch);
    EXPECT_EQ(client.versionResult, 0);
    // The login routine doesn't have to wait for these replies, so they are pumped for before
    // anything in them is read.
    ASSERT_TRUE(Pump([&] { return client.UserInfoLoaded && client.mProducts && client.mCountries; }));
    EXPECT_FALSE(client.UserInfo.inviteCode.empty());
    EXPECT_NE(client.UserInfo.inviteUrl.find(client.UserInfo.inviteCode), std::string::npos);
    EXPECT_EQ(client.UserInfo.fillInviteRewardAmount, "20");
    // The seed lists the product costing 100 before the one costing 50.
    EXPECT_EQ(client.mProductNames, (std::vector<std::string>{"$5", "$10"})) << "sorted by cost";
    ASSERT_EQ(client.mCountries->size(), 2u);
    // As text "10" comes before "9", since '1' is less than '9'; by number the country with 9
    // would be first.
    EXPECT_EQ(client.mCountries->at(0).weigh, "10") << "weigh compared as text";
    EXPECT_EQ(client.mCountries->at(0).id, "2");
    bool handedOver = false;
    // No frame is pumped between this call and the check, so the callback must run inside the
    // call.
    client.GetCountries([&](const std::vector<RespCountry>& list) { handedOver = list.size() == 2; });
    EXPECT_TRUE(handedOver) << "a second call hands over the kept list at once";

    // The ads list reached the ads manager, and the promotions arrived sorted.
    ASSERT_TRUE(Pump([] { return AdsManager::Find() != nullptr && AdsManager::Find()->isInitialized; }));
    ASSERT_TRUE(client.mAdsConfig);
    EXPECT_EQ(client.mAdsConfig->at(0).appId, "remote-app");
    ASSERT_FALSE(AdsManager::Find()->adsConfigs.empty());
    EXPECT_EQ(AdsManager::Find()->adsConfigs[0].videoId, "remote-video");
    ASSERT_TRUE(Pump([&] { return client.mRecommends.has_value(); }));
    const auto placement = client.GetRecommends(std::nullopt);
    ASSERT_NE(placement, nullptr);
    // The seed gives 1003, 1001, 1002 with weigh 3, 1, 2, so the lightest leads after sorting. A
    // position the seed doesn't have gives null.
    EXPECT_EQ(placement->ads.front().id, 1001);
    EXPECT_EQ(client.GetRecommends(std::string("elsewhere")), nullptr);

    // The next start sends no registration: the account stays the only one.
    Pelmora& again = Login();
    // Same install, new run: the id comes from the preference store, and the server's account list
    // must still count one.
    EXPECT_EQ(again.GetUserId(), id);
    EXPECT_TRUE(again.LoginCertify);
    const std::string accounts = ServerProcess::Run({"admin", "accounts", "--db", Db()});
    EXPECT_NE(accounts.find(id), std::string::npos);
    EXPECT_NE(accounts.find("1 account"), std::string::npos) << accounts;
}

TEST_F(PelmoraServerTest, TheBlackListAndTheSwitchesOfTheLogin)
{
    const std::string id = [&] {
        Login();
        return Prefs().GetString(Pelmora::USER_ID_KEY);
    }();
    // Settings changed in the database while the server runs show in the next login. The closed
    // draw turns off EntrySwitch alone; the login itself is still certified.
    Admin({"set", "closeGlobalDraw", "true"});
    Admin({"set", "forceVersion", "0.0.9"});
    Pelmora& closed = Login();
    EXPECT_TRUE(closed.LoginCertify);
    EXPECT_FALSE(closed.EntrySwitch);
    EXPECT_EQ(closed.versionResult, 0) << "an older demand lets this version go on";

    Admin({"set", "forceVersion", "0.1.10"});
    EXPECT_EQ(Login().versionResult, 1) << "0.1.10 is newer than " PARKFUSE_VERSION;

    // The version demand is lifted first, so that versionResult 0 below isn't mixed up with it.
    Admin({"set", "forceVersion", ""});
    Admin({"block", id});
    Pelmora& blocked = Login();
    EXPECT_TRUE(blocked.HideEntrace);
    EXPECT_FALSE(blocked.LoginCertify);
    EXPECT_EQ(blocked.versionResult, 0);
    // A condition that is never true simply runs frames for 0.3 seconds, time in which an unwanted
    // call could show itself.
    Pump([] { return false; }, 0.3);
    EXPECT_FALSE(blocked.UserInfoLoaded) << "no user call without a certified login";
    EXPECT_FALSE(blocked.mProducts);
}

TEST_F(PelmoraServerTest, DiamondChangesReachTheServerOnceEachEvenWhenItIsDown)
{
    Pelmora& client = Login();
    ASSERT_TRUE(client.LoginCertify);
    ItemService* wallet = ItemService::Instance();
    wallet->Load();
    // Two equal changes in one second are two changes.
    wallet->AddDiamonds(30, "Add_Box_1", false);
    wallet->AddDiamonds(30, "Add_Box_1", false);
    EXPECT_DOUBLE_EQ(wallet->Diamonds(), 60) << "shown at once, before the server has them";
    // Both must hold: no change is left waiting, and the balance the client got from the server is
    // 30 + 30 = 60, so neither change was lost or taken for a repeat.
    ASSERT_TRUE(Pump([&] { return client.WaitingChanges() == 0 && client.CurrencyAmount == 60; }));
    EXPECT_DOUBLE_EQ(wallet->Diamonds(), 60);

    // A decrease past the server's balance is refused for good: dropped, the balance re-read.
    client.SyncData(-1000, "Cost_Speedup");
    // The refused change has to leave the queue, or it would block or be repeated for ever; the
    // balance then stays at 60.
    ASSERT_TRUE(Pump([&] { return client.WaitingChanges() == 0; }));
    Pump([] { return false; }, 0.2);
    EXPECT_DOUBLE_EQ(client.CurrencyAmount, 60);

    // The server goes away while diamonds are earned, and comes back on the same port.
    const int port = mPort;
    ASSERT_EQ(mServer.Terminate(), 0);
    // Three changes of 10 with nobody to take them: all three stay queued, while the wallet
    // already shows 60 + 30 = 90.
    for (int i = 0; i < 3; ++i)
        wallet->AddDiamonds(10, "Add_Mission_" + std::to_string(i), false);
    Pump([] { return false; }, 0.3);
    EXPECT_EQ(client.WaitingChanges(), 3u);
    EXPECT_DOUBLE_EQ(wallet->Diamonds(), 90) << "no reward vanishes while it waits";
    StartServer(port);
    // A longer limit than usual, to leave the client time to try again after its failures. Exactly
    // 90 shows that each waiting change was counted once.
    ASSERT_TRUE(Pump([&] { return client.WaitingChanges() == 0 && client.CurrencyAmount == 90; }, 15));
    EXPECT_DOUBLE_EQ(wallet->Diamonds(), 90);

    // Changes made before a kill are sent by the next run.
    ASSERT_EQ(mServer.Terminate(), 0);
    // The test pumps no frame between this change and the Login that closes the run. The next run
    // shares only the preference store with this one, and must still bring the server to 90 + 5 =
    // 95.
    wallet->AddDiamonds(5, "Free_Coins", false);
    StartServer(port);
    Pelmora& next = Login();
    ASSERT_TRUE(Pump([&] { return next.WaitingChanges() == 0 && next.CurrencyAmount == 95; }));
}

TEST_F(PelmoraServerTest, InvitationsAndWithdrawals)
{
    Pelmora& inviter = Login("a");
    ASSERT_TRUE(Pump([&] { return inviter.UserInfoLoaded; }));
    // Copied, because Login("b") below ends this player's run and the inviter reference with it.
    const std::string code = inviter.UserInfo.inviteCode;
    inviter.SyncData(100, "Add_Upgrade_2");
    ASSERT_TRUE(Pump([&] { return inviter.WaitingChanges() == 0 && inviter.CurrencyAmount == 100; }));
    bool bought = false;
    // Product 1 costs 50 in the seed, so 100 - 50 = 50 is left; country 2 is "Ten".
    inviter.BuyProduct(1, 2, "+1 555 0100", "player@example.com", [&] { bought = true; }, nullptr);
    ASSERT_TRUE(Pump([&] { return bought && inviter.CurrencyAmount == 50; }));

    bool refused = false;
    // Product 2 costs 100 and only 50 is left, so the server itself says no. The failure callback
    // then gets an empty optional, which tells a refusal from a request that failed on its way.
    inviter.BuyProduct(2, 2, "+1 555 0100", "player@example.com", nullptr,
                       [&](const std::optional<ResponseError>& error) { refused = !error.has_value(); });
    ASSERT_TRUE(Pump([&] { return refused; })) << "a refusal comes without a transport record";

    Pelmora& invited = Login("b");
    ASSERT_TRUE(Pump([&] { return invited.UserInfoLoaded; }));
    bool accepted = false;
    invited.InputInitor(code, [&] { accepted = true; }, nullptr);
    // The new player starts from nothing and gets the seed's fillInviteRewardAmount of 20.
    ASSERT_TRUE(Pump([&] { return accepted && invited.CurrencyAmount == 20; }));
    EXPECT_EQ(invited.UserInfo.fromInviteCode, code);
}

TEST_F(PelmoraServerTest, AnAccountTheServerLostIsRegisteredAgainOnce)
{
    Login();
    const std::string first = Prefs().GetString(Pelmora::USER_ID_KEY);
    const int port = mPort;
    // The game is closed before its server is taken away; its stored user id stays behind for the
    // next run.
    StopGame();
    ASSERT_EQ(mServer.Terminate(), 0);
    // SQLite's side files go with the database: a write-ahead log left behind could hold old
    // pages. The server must have ended before they are removed.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(Db() + suffix);
    StartServer(port);
    // The stored id is unknown to the new database, so this one login has to notice that, register
    // again and still end certified, with the new id stored in place of the old.
    Pelmora& client = Login();
    EXPECT_TRUE(client.LoginCertify);
    const std::string second = Prefs().GetString(Pelmora::USER_ID_KEY);
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_EQ(client.GetUserId(), second);
}

TEST_F(PelmoraServerTest, APromotionViewRotatesAndReportsEachShowOnce)
{
    Pelmora& client = StartGame();
    // No login routine is started here: the promotions arrive from pumping frames alone.
    ASSERT_TRUE(Pump([&] { return client.mRecommends.has_value(); }));
    auto& object = mGame->App().Objects().CreateObject("Promo");
    object.CreateChild("icon").AddComponent<engine::Image>();
    auto& place = object.AddComponent<RecommendPlace>();
    place.timer = place.interval = 4; // as a template would have set it before the placement came
    std::vector<int> shown = {place.currentIndex};
    for (int step = 0; step < 3; ++step) {
        for (int frame = 0; frame < 8; ++frame)
            mGame->Frames(1, 0.5);
        shown.push_back(place.currentIndex);
    }
    // Three steps go from index 0 through 1 and 2 and wrap to 0. Promotion 1001 has then been on
    // show twice but stands in shownList once.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(place.shownList, (std::vector<std::int64_t>{1001, 1002, 1003}));
}
