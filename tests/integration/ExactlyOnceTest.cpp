#include "FaultProxy.h"
#include "GameClient.h"
#include "HeadlessGame.h"
#include "ServerProcess.h"

#include "server/db/Database.h"
#include "server/seed/Seed.h"
#include "support/PostgresInstance.h"
#include "support/TempFolder.h"
#include "support/TutorialScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>

// The real game against the real server with a fault proxy between them that lets the server
// apply a diamond change or a withdrawal and then loses its reply, followed by what a phone
// meets next: an outage, a clock stepped back, a server slower than the time-out, a kill and a
// restart, another server process. Each ends with every change in the server's ledger once and
// the server's balance equal to what the game shows and to what the test counted.

namespace parkfuse::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kChange = "/api/extApi/sign/user/data/change";
constexpr const char* kWithdraw = "/api/extApi/h5/withdraw";
// Longer than the game's request_timeout (1 s): the game gives up before the reply comes.
constexpr auto kPastTimeout = 1500ms;

class ExactlyOnceTest : public testing::Test {
protected:
    void SetUp() override { mApp = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.front(); }
    void TearDown() override
    {
        mProxy.reset();
        for (auto& server : mServers)
            server.Terminate();
        if (!mPostgres.empty())
            testing_support::PostgresInstance::Shared().DropDatabase(mPostgres);
    }

    // `count` server processes on one store (SQLite, or one PostgreSQL database), the proxy in
    // front of the first.
    void StartServers(bool postgres = false, std::size_t count = 1)
    {
        if (postgres)
            mPostgres = testing_support::PostgresInstance::Shared().CreateDatabase();
        mStore = postgres ? mPostgres : (mDir / "server.sqlite3").string();
        for (std::size_t i = 0; i < count; ++i) {
            const auto log = mDir / ("server" + std::to_string(i) + ".log");
            mPorts[i] = mServers[i].Start({"--listen", "127.0.0.1:0", "--db", mStore}, log);
            ASSERT_GT(mPorts[i], 0) << testing_support::ReadFile(log);
        }
        mProxy = std::make_unique<FaultProxy>(mPorts[0]);
        mPort = mProxy->Start();
        ASSERT_GT(mPort, 0);
    }

    std::unique_ptr<HeadlessGame> NewGame(double dt = 0.05)
    {
        auto game = std::make_unique<HeadlessGame>(mDir.Path(), mPort, dt);
        game->ToMain();
        return game;
    }
    // A first start played through its tutorial (a level-up that pays diamonds), every change
    // delivered; its account.
    std::unique_ptr<HeadlessGame> FirstGame(double dt = 0.05)
    {
        auto game = NewGame(dt);
        for (const json& command : testing_support::TutorialCommands())
            game->Ask(command);
        const json state = game->PlayUntil(HeadlessGame::Delivered, 30);
        EXPECT_TRUE(HeadlessGame::Delivered(state)) << state.dump();
        mUser = state.at("backend").value("userId", "");
        EXPECT_FALSE(mUser.empty());
        return game;
    }

    // A level-up whose diamond change the server applies and whose reply is then lost; the
    // diamonds the game shows at once.
    double LevelUpWithItsReplyLost(HeadlessGame& game)
    {
        mProxy->LoseReplies(kChange, 1, kPastTimeout);
        const double shown = game.LevelUp().at("diamonds").get<double>();
        game.PlayUntil([&](const json&) { return mProxy->Lost() >= 1; }, 20);
        EXPECT_EQ(mProxy->Lost(), 1);
        return shown;
    }
    void UntilHeld(HeadlessGame& game)
    {
        game.PlayUntil([&](const json&) { return mProxy->Holding() >= 1; }, 20);
        ASSERT_EQ(mProxy->Holding(), 1);
    }

    // How often each source is in the account's ledger, and how many withdrawals it has.
    std::map<std::string, int> LedgerSources()
    {
        server::Database database(mStore);
        auto connection = database.Acquire();
        auto row = connection->Prepare("SELECT source, COUNT(*) FROM ledger WHERE user_id = ? GROUP BY source");
        row.Bind(1, mUser);
        std::map<std::string, int> sources;
        while (row.Step())
            sources[row.Text(0)] = static_cast<int>(row.Int(1));
        return sources;
    }
    int Withdrawals()
    {
        server::Database database(mStore);
        auto connection = database.Acquire();
        auto row = connection->Prepare("SELECT COUNT(*) FROM withdrawals WHERE user_id = ?");
        row.Bind(1, mUser);
        return row.Step() ? static_cast<int>(row.Int(0)) : -1;
    }

    // The end of every case: each change in the ledger once, and one balance everywhere.
    void ExpectAppliedOnce(HeadlessGame& game, double expected, std::size_t server = 0)
    {
        const json state = game.PlayUntil(HeadlessGame::Delivered, 120, 1);
        ASSERT_TRUE(HeadlessGame::Delivered(state)) << state.dump();
        for (const auto& [source, count] : LedgerSources())
            EXPECT_EQ(count, 1) << source << " is in the ledger " << count << " times";
        EXPECT_EQ(ServerBalance(mPorts[server], mApp, mUser), expected) << "the server's balance";
        EXPECT_EQ(state.at("diamonds").get<double>(), expected) << "the game's diamonds";
    }

    testing_support::TempFolder mDir;
    server::AppInfo mApp;
    std::string mPostgres;
    std::string mStore;
    std::array<ServerProcess, 2> mServers;
    std::array<int, 2> mPorts{};
    std::unique_ptr<FaultProxy> mProxy;
    int mPort = 0;
    std::string mUser;
};

TEST_F(ExactlyOnceTest, AReplyLostThenAnOutageOf250Seconds)
{
    StartServers();
    auto game = FirstGame();
    const double expected = LevelUpWithItsReplyLost(*game);
    mProxy->Stop();
    game->MoveClock(250);
    game->PlayUntil([](const json&) { return false; }, 5); // sends that fail to connect
    ASSERT_EQ(mProxy->Start(mPort), mPort);
    ExpectAppliedOnce(*game, expected);
    EXPECT_GE(mProxy->Forwarded(kChange), 3) << "the lost one reached the server again";
}

TEST_F(ExactlyOnceTest, AReplyLostThenTheClockSteppedBack30Seconds)
{
    StartServers();
    auto game = FirstGame();
    const double expected = LevelUpWithItsReplyLost(*game);
    game->MoveClock(-30); // an NTP correction between the lost reply and its resend
    ExpectAppliedOnce(*game, expected);
    EXPECT_GE(mProxy->Forwarded(kChange), 3);
}

// Every reply comes after the game's time-out, for ten minutes of game time on a device clock
// that moves with it: each resend reaches the server, stamped anew once the first stamp is old.
TEST_F(ExactlyOnceTest, AServerSlowerThanTheTimeOutForTenMinutes)
{
    StartServers();
    auto game = FirstGame(0.2);
    mProxy->SetDelay(kPastTimeout);
    mProxy->SetMode(FaultProxy::Mode::Slow);
    const double expected = game->LevelUp().at("diamonds").get<double>();
    for (int minute = 0; minute < 10; ++minute)
        for (int step = 0; step < 6; ++step) {
            game->Wait(10);
            game->MoveClock(10);
        }
    const int arrivals = mProxy->Forwarded(kChange);
    EXPECT_GE(arrivals, 10) << "the change went again and again";
    mProxy->SetMode(FaultProxy::Mode::Forward);
    ExpectAppliedOnce(*game, expected);
}

// The game is killed while the server has applied its change and the reply is on its way; it
// starts again 250 s later (its first run saw the server's clock 250 s behind its own, so for
// the game those 250 s have passed since it stamped the change).
TEST_F(ExactlyOnceTest, AKillWhileTheReplyIsHeldAndARestart250SecondsLater)
{
    StartServers();
    mProxy->SetClockSkew(-250);
    double expected = 0;
    {
        auto game = FirstGame();
        mProxy->LoseReplies(kChange, 1);
        expected = game->LevelUp().at("diamonds").get<double>();
        UntilHeld(*game);
        game->Kill();
    }
    mProxy->Release();
    mProxy->SetClockSkew(0);
    auto game = NewGame();
    ExpectAppliedOnce(*game, expected);
    EXPECT_EQ(game->State().at("level"), 3) << "the level-up was kept";
}

// The resend, stamped anew after an outage, goes to another process on the same database.
TEST_F(ExactlyOnceTest, TheSameKeyToTwoServerProcessesOnOnePostgresDatabase)
{
    StartServers(true, 2);
    auto game = FirstGame();
    const double expected = LevelUpWithItsReplyLost(*game);
    mProxy->Stop();
    game->MoveClock(250);
    mProxy->SetServerPort(mPorts[1]);
    ASSERT_EQ(mProxy->Start(mPort), mPort);
    ExpectAppliedOnce(*game, expected, 1);
    EXPECT_EQ(ServerBalance(mPorts[0], mApp, mUser), expected);
}

// A withdrawal through the cash dialog whose reply is held when the game is killed: the restart
// sends it again under its key, and it is charged once.
TEST_F(ExactlyOnceTest, AWithdrawalWhoseReplyIsHeldAcrossAKillIsChargedOnce)
{
    StartServers();
    mProxy->SetClockSkew(-250);
    double expected = 0;
    {
        auto game = FirstGame();
        // The cheapest product of the shipped catalogue, "$5".
        const auto cost = static_cast<double>(server::Seed::Load(PARKFUSE_SERVER_SEED).catalogue.products.front().cost);
        // Enough for two: a second charge would go through.
        ASSERT_EQ(GameClient(mPorts[0], mApp)
                      .Get(kChange, {{"dataKey", mApp.currency}, {"value", std::to_string(static_cast<std::int64_t>(2 * cost))},
                                     {"source", "Test_Credit"},
                                     {"type", "increase"}},
                           mUser)
                      .value("code", -1),
                  0);
        expected = game->State().at("diamonds").get<double>() + 2 * cost;
        game->Ask({{"cmd", "tap"}, {"node", "**/buttonCash"}});
        game->PlayUntil([&](const json& state) { return state.at("diamonds").get<double>() == expected; }, 10);
        expected -= cost;
        game->Ask({{"cmd", "tap"}, {"node", "**/ProductItem0/buttonBuy"}});
        game->Ask({{"cmd", "type"}, {"node", "**/inputEmail"}, {"text", "player@example.com"}});
        game->Ask({{"cmd", "type"}, {"node", "**/inputPhone"}, {"text", "+1 555 0100"}});
        mProxy->LoseReplies(kWithdraw, 1);
        game->Ask({{"cmd", "tap"}, {"node", "**/buttonWithdraw"}});
        game->Ask({{"cmd", "tap"}, {"node", "**/buttonWithdraw"}}); // a second tap while it is on its way
        UntilHeld(*game);
        EXPECT_TRUE(game->State().at("backend").value("withdrawalWaiting", false));
        game->Kill();
    }
    mProxy->Release();
    mProxy->SetClockSkew(0);
    auto game = NewGame();
    ExpectAppliedOnce(*game, expected);
    EXPECT_EQ(Withdrawals(), 1);
    EXPECT_GE(mProxy->Forwarded(kWithdraw), 2) << "sent again after the restart";
}

} // namespace
} // namespace parkfuse::test
