/*
 * Runs the game and its server as separate processes with a proxy between them, and lets the proxy
 * fail in one way after another. The game is driven by JSON commands, one line each, and seen only
 * through the state it reports. The server's balance is asked for directly, past the proxy, so it
 * can be compared with the game's diamonds. All runs of the game share one data folder and one
 * proxy port, so the account and unsent changes must carry over from run to run.
 */
#include "FaultProxy.h"
#include "ServerProcess.h"

#include "engine/net/SignedQuery.h"
#include "server/seed/Seed.h"
#include "support/LiveProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The real game headless against a sick backend: down at the start, failing with 500, answering
// garbage, slower than the time-out, gone in the middle of play. The game plays on, keeps its
// diamonds, and once the backend is back the next login works and every diamond change arrives.

namespace parkfuse::test {
namespace {

using nlohmann::json;

class Game {
public:
    // A time-out of 1 makes the proxy's delay of 1500 ms too long. The fixed seed and time step
    // keep the play repeatable, and the "game" folder below `data` is the same for each run
    // started with that folder.
    Game(const testing_support::TempFolder& data, int backendPort)
        : mProcess(PARKFUSE_BIN_DIR "/parkfuse",
                   {"--headless", "--script", "-", "--data-dir", (data / "game").string(), "--backend",
                    "http://127.0.0.1:" + std::to_string(backendPort), "--seed", "9", "--dt", "0.05", "--set",
                    "request_timeout=1", "--set", "ads_interstitial_length=0"})
    {
    }
    // Each command gets exactly one reply line, so a line left unread would be taken for the
    // answer to the next command. Parsing without exceptions turns a broken line into a recorded
    // failure that shows command and answer, and the caller gets an empty object.
    json Ask(const json& command)
    {
        mProcess.SendLine(command.dump());
        const std::string line = mProcess.ReadLine(std::chrono::seconds(60));
        const json reply = json::parse(line, nullptr, false);
        EXPECT_TRUE(reply.is_object() && reply.value("ok", false)) << command.dump() << " -> " << line;
        return reply.is_object() ? reply : json::object();
    }
    json State() { return Ask({{"cmd", "state"}}); }
    // Plays on (the cars earn) until `done` holds or `seconds` of game time have passed.
    json PlayUntil(const std::function<bool(const json&)>& done, double seconds)
    {
        // The state is checked before the first wait, so a condition that already holds costs no
        // game time. After that it is checked every half second.
        json state = State();
        for (double t = 0; t < seconds && !done(state); t += 0.5) {
            Ask({{"cmd", "wait"}, {"seconds", 0.5}});
            state = State();
        }
        return state;
    }
    // Buys and merges until the player reaches the next level, which pays diamonds.
    json LevelUp()
    {
        json state = State();
        const int level = state.value("level", 0);
        // At most 40 moves; if the level has not risen by then, the check after the loop fails and
        // prints the state.
        for (int step = 0; step < 40 && state.value("level", 0) == level; ++step) {
            // Keyed by the car's id, with the place where that id was first seen. Buying is the
            // default move, and a second car with the same id replaces it by a drag: id 2 on
            // places 3 and 5 gives a drag from Place3 to Place5.
            std::map<int, int> placeOfLevel;
            json move = {{"cmd", "tap"}, {"node", "**/buttonBuy"}};
            for (const auto& car : state.at("board")) {
                const int index = car.at("index").get<int>();
                if (car.at("placeType") != 1 || car.at("effective").get<bool>() || index >= 12)
                    continue;
                const int id = car.at("id").get<int>();
                if (placeOfLevel.count(id) != 0) {
                    move = {{"cmd", "drag"}, {"from", "**/Place" + std::to_string(placeOfLevel[id])},
                            {"to", "**/Place" + std::to_string(index)}, {"frames", 4}};
                    break;
                }
                placeOfLevel[id] = index;
            }
            Ask(move);
            Ask({{"cmd", "wait"}, {"seconds", 1}});
            state = State();
        }
        EXPECT_EQ(state.value("level", 0), level + 1) << state.dump();
        return state;
    }
    // Returns the exit code of the process, so a caller can tell a clean end from a crash.
    int Quit()
    {
        Ask({{"cmd", "quit"}});
        return mProcess.Wait();
    }

private:
    testing_support::LiveProcess mProcess;
};

// The server's balance of the game's currency for `userId`, in units; -1 without an answer.
double ServerBalance(int port, const server::AppInfo& app, const std::string& userId)
{
    httplib::Client client("127.0.0.1", port);
    // The query is already built and signed, and encoding it again would send something other than
    // what was signed.
    client.set_url_encode(false);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    const net::QueryParams params{{"timestamp", std::to_string(now)}, {"appKey", app.appKey}, {"userId", userId},
                                  {"dataKey", app.currency}};
    const auto result = client.Get(("/api/extApi/sign/user/data/query?" + net::SignedQuery::Build(params, app.secret)).c_str());
    if (!result)
        return -1;
    const json reply = json::parse(result->body, nullptr, false);
    // A reply that is no object, has a code other than 0 or lacks the value also gives -1, which
    // cannot match the diamonds, since the test has checked that they are above zero.
    return reply.is_object() && reply.value("code", -1) == 0 ? reply["data"].value("value", -1.0) : -1;
}

bool LoggedIn(const json& state) { return state.at("backend").value("loginCertify", false); }
// The default of -1 keeps a state without a count from passing as delivered.
bool Delivered(const json& state) { return LoggedIn(state) && state.at("backend").value("waitingChanges", -1) == 0; }

} // namespace

TEST(BackendFaultsTest, TheGamePlaysThroughEveryBackendFaultAndCatchesUpWhenItIsBack)
{
    testing_support::TempFolder dir;
    const server::AppInfo app = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.front();
    ServerProcess server;
    // Port 0 lets the system pick a free port, and Start returns the one it got.
    const int serverPort = server.Start({"--listen", "127.0.0.1:0", "--db", (dir / "server.sqlite3").string()},
                                        dir / "server.log");
    ASSERT_GT(serverPort, 0);
    FaultProxy proxy(serverPort);
    const int port = proxy.Start();
    ASSERT_GT(port, 0);
    // Starting and stopping yields a port number that the game can be given now and that the proxy
    // can take again later.
    proxy.Stop();  // the backend's port refuses connections: down at the start

    double diamonds = 0;
    {
        SCOPED_TRACE("down at the start");
        Game game(dir, port);
        game.Ask({{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 30}});
        const json state = game.LevelUp();
        EXPECT_EQ(state.at("scene"), "Main");
        EXPECT_FALSE(LoggedIn(state));
        diamonds = state.at("diamonds").get<double>();
        EXPECT_GT(diamonds, 0);
        EXPECT_EQ(game.Quit(), 0);
    }

    ASSERT_EQ(proxy.Start(port), port);
    Game game(dir, port);
    game.Ask({{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 30}});
    json state = game.PlayUntil(Delivered, 30);
    ASSERT_TRUE(Delivered(state)) << "the next login works and the offline change arrives: " << state.dump();
    const std::string userId = state.at("backend").at("userId");
    EXPECT_EQ(state.at("diamonds"), diamonds) << "diamonds stay";
    // The diamonds were earned while the backend was down, so the server can know them only from
    // the change that was kept and sent after the login.
    EXPECT_EQ(ServerBalance(serverPort, app, userId), diamonds);

    struct Fault {
        const char* what;
        std::function<void()> begin;
    };
    const std::vector<Fault> faults = {
        {"answering 500", [&] { proxy.SetMode(FaultProxy::Mode::Error500); }},
        {"answering garbage", [&] { proxy.SetMode(FaultProxy::Mode::Garbage); }},
        {"slower than the time-out",
         [&] {
             // The delay is set before the mode, so that no request is slowed by an older value.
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
        // The condition never holds, so the game plays for the full 4 seconds, with the fault
        // still on, and sends have time to fail.
        state = game.PlayUntil([](const json&) { return false; }, 4);
        EXPECT_EQ(state.at("diamonds"), diamonds) << "a failed send takes nothing away";
        EXPECT_GE(state.at("backend").value("waitingChanges", 0), 1) << "the change waits";
        EXPECT_NE(state.at("coins").get<double>(), coins) << "the game plays on";

        // Only this fault closed the port. The proxy must come back on the same one, because the
        // running game was given its address at the start.
        if (fault.what == std::string("stopped in the middle of play")) {
            ASSERT_EQ(proxy.Start(port), port);
        }
        proxy.SetMode(FaultProxy::Mode::Forward);
        state = game.PlayUntil(Delivered, 90);
        EXPECT_TRUE(Delivered(state)) << state.dump();
        EXPECT_EQ(state.at("diamonds"), diamonds);
        // Comparing whole balances catches both errors: a lost change would leave the server below
        // the game, and one counted twice above it.
        EXPECT_EQ(ServerBalance(serverPort, app, userId), diamonds) << "every change arrived once";
    }
    EXPECT_EQ(game.Quit(), 0);

    // A new process on the same folder: it must log in to the stored account and show the same
    // diamonds, with nothing left to send.
    Game again(dir, port);
    again.Ask({{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 30}});
    state = again.PlayUntil(Delivered, 30);
    EXPECT_TRUE(LoggedIn(state)) << state.dump();
    EXPECT_EQ(state.at("backend").at("userId"), userId) << "the same account";
    EXPECT_EQ(state.at("diamonds"), diamonds);
    EXPECT_EQ(again.Quit(), 0);
}

} // namespace parkfuse::test
