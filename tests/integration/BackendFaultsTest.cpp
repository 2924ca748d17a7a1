/*
 * Drives three sessions of one game installation, sharing a data folder, through a proxy that can
 * refuse, corrupt or delay what passes to a real server. The game knows just the proxy's port,
 * while ServerBalance asks the server on its own port, so the stored balance can be compared with
 * the shown one. The running `diamonds` value links the steps: each session and fault starts from
 * the amount the previous one ended with. Every fault goes through the same cycle of breaking,
 * earning, waiting, healing and comparing.
 */
#include "FaultProxy.h"
#include "HeadlessGame.h"
#include "ServerProcess.h"

#include "server/seed/Seed.h"
#include "support/TutorialScript.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The real game headless against a sick backend: down at the start, failing with 500, answering
// garbage, slower than the time-out, gone in the middle of play. The game plays on, keeps its
// diamonds, and once the backend is back the next login works and every diamond change arrives.

namespace parkfuse::test {
namespace {

using nlohmann::json;
using Game = HeadlessGame;

bool LoggedIn(const json& state) { return HeadlessGame::LoggedIn(state); }
bool Delivered(const json& state) { return HeadlessGame::Delivered(state); }

} // namespace

TEST(BackendFaultsTest, TheGamePlaysThroughEveryBackendFaultAndCatchesUpWhenItIsBack)
{
    testing_support::TempFolder dir;
    const server::AppInfo app = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.front();
    ServerProcess server;
    // Port 0 lets the system choose a free port, and Start hands back the one in use.
    const int serverPort = server.Start({"--listen", "127.0.0.1:0", "--db", (dir / "server.sqlite3").string()},
                                        dir / "server.log");
    ASSERT_GT(serverPort, 0);
    FaultProxy proxy(serverPort);
    // This first start serves to obtain a port number. It is stopped again below, which leaves a
    // known address where nobody listens.
    const int port = proxy.Start();
    ASSERT_GT(port, 0);
    proxy.Stop();  // the backend's port refuses connections: down at the start

    double diamonds = 0;
    {
        SCOPED_TRACE("down at the start");
        // The inner scope ends this game before the next one opens the same data folder.
        Game game(dir.Path(), port);
        game.Ask({{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 30}});
        for (const json& command : testing_support::TutorialCommands())
            game.Ask(command); // its merge is the first level-up, paid in diamonds
        const json state = game.State();
        EXPECT_EQ(state.at("level"), 2) << state.dump();
        EXPECT_EQ(state.at("scene"), "Main");
        EXPECT_FALSE(LoggedIn(state));
        diamonds = state.at("diamonds").get<double>();
        EXPECT_GT(diamonds, 0);
        EXPECT_EQ(game.Quit(), 0);
    }

    // The proxy returns on the port it had before, and the later restart in the loop depends on
    // that too, because the running game keeps the address it was launched with.
    ASSERT_EQ(proxy.Start(port), port);
    Game game(dir.Path(), port);
    game.Ask({{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 30}});
    json state = game.PlayUntil(Delivered, 30);
    ASSERT_TRUE(Delivered(state)) << "the next login works and the offline change arrives: " << state.dump();
    // The id exists only after a login, so it is read here and then used for each look at the
    // server's balance.
    const std::string userId = state.at("backend").at("userId");
    EXPECT_EQ(state.at("diamonds"), diamonds) << "diamonds stay";
    EXPECT_EQ(ServerBalance(serverPort, app, userId), diamonds);

    struct Fault {
        const char* what;
        std::function<void()> begin;
    };
    // The lambdas capture the proxy by reference and run one at a time in the loop, each starting
    // from a proxy that forwards again.
    const std::vector<Fault> faults = {
        {"answering 500", [&] { proxy.SetMode(FaultProxy::Mode::Error500); }},
        {"answering garbage", [&] { proxy.SetMode(FaultProxy::Mode::Garbage); }},
        {"slower than the time-out",
         [&] {
             proxy.SetDelay(std::chrono::milliseconds(1500));
             proxy.SetMode(FaultProxy::Mode::Slow);
         }},
        {"stopped in the middle of play", [&] { proxy.Stop(); }},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.what);
        fault.begin();
        const double coins = game.State().at("coins").get<double>();
        state = game.LevelUp();
        ASSERT_EQ(state.at("scene"), "Main");
        EXPECT_GT(state.at("diamonds").get<double>(), diamonds) << "the level's diamonds are shown at once";
        diamonds = state.at("diamonds").get<double>();
        // The predicate is never true, so this plays the full 4 seconds and gives the sends time
        // to fail.
        state = game.PlayUntil([](const json&) { return false; }, 4);
        EXPECT_EQ(state.at("diamonds"), diamonds) << "a failed send takes nothing away";
        EXPECT_GE(state.at("backend").value("waitingChanges", 0), 1) << "the change waits";
        EXPECT_NE(state.at("coins").get<double>(), coins) << "the game plays on";

        // `what` is a plain C string, and making one side a std::string compares the text instead
        // of two pointers.
        if (fault.what == std::string("stopped in the middle of play")) {
            ASSERT_EQ(proxy.Start(port), port);
        }
        proxy.SetMode(FaultProxy::Mode::Forward);
        state = game.PlayUntil(Delivered, 90);
        EXPECT_TRUE(Delivered(state)) << state.dump();
        EXPECT_EQ(state.at("diamonds"), diamonds);
        // Equality catches both errors: a lost change would leave the server's balance too low,
        // one applied twice would leave it too high.
        EXPECT_EQ(ServerBalance(serverPort, app, userId), diamonds) << "every change arrived once";
    }
    EXPECT_EQ(game.Quit(), 0);

    // A fresh process on the same folder shows that account and balance survive a restart after
    // all the faults.
    Game again(dir.Path(), port);
    again.Ask({{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 30}});
    state = again.PlayUntil(Delivered, 30);
    EXPECT_TRUE(LoggedIn(state)) << state.dump();
    EXPECT_EQ(state.at("backend").at("userId"), userId) << "the same account";
    EXPECT_EQ(state.at("diamonds"), diamonds);
    EXPECT_EQ(again.Quit(), 0);
}

} // namespace parkfuse::test
