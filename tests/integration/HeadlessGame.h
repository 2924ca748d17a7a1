#pragma once

#include "engine/net/SignedQuery.h"
#include "server/seed/AppInfo.h"
#include "support/LiveProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace parkfuse::test {

// The real game headless through its driver, on the data folder `data`/game, against a backend
// on a loopback port (none: port 0), with short network time-outs.
class HeadlessGame {
public:
    using json = nlohmann::json;

    HeadlessGame(const std::filesystem::path& data, int backendPort, double dt = 0.05,
                 const std::vector<std::string>& extra = {})
        : mProcess(PARKFUSE_BIN_DIR "/parkfuse", Args(data, backendPort, dt, extra))
    {
    }
    json Ask(const json& command)
    {
        mProcess.SendLine(command.dump());
        const std::string line = mProcess.ReadLine(std::chrono::seconds(60));
        const json reply = json::parse(line, nullptr, false);
        EXPECT_TRUE(reply.is_object() && reply.value("ok", false)) << command.dump() << " -> " << line;
        return reply.is_object() ? reply : json::object();
    }
    // A command that may find the game gone (a kill point struck): its answer, or a discarded
    // value when none came.
    json Try(const json& command)
    {
        mProcess.SendLine(command.dump());
        return json::parse(mProcess.ReadLine(std::chrono::seconds(60)), nullptr, false);
    }
    // The end of a game that went by itself; -1 when a signal ended it.
    int Ended() { return mProcess.Wait(); }
    json State() { return Ask({{"cmd", "state"}}); }
    void Wait(double seconds) { Ask({{"cmd", "wait"}, {"seconds", seconds}}); }
    // Moves the device clock (an NTP step, or time that passed while the game was not looking).
    void MoveClock(double seconds) { Ask({{"cmd", "clock"}, {"advance", seconds}}); }
    void ToMain() { Ask({{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 30}}); }
    // Plays on (the cars earn) until `done` holds or `seconds` of game time have passed.
    json PlayUntil(const std::function<bool(const json&)>& done, double seconds, double step = 0.5)
    {
        json state = State();
        for (double t = 0; t < seconds && !done(state); t += step) {
            Wait(step);
            state = State();
        }
        return state;
    }
    // Buys and merges until the player reaches the next level, which pays diamonds.
    json LevelUp()
    {
        json state = CloseDialogs();
        const int level = state.value("level", 0);
        for (int step = 0; step < 100 && state.value("level", 0) == level; ++step) {
            state = CloseDialogs();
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
            Wait(1);
            state = State();
        }
        EXPECT_EQ(state.value("level", 0), level + 1) << state.dump();
        return state;
    }
    // A level-up's reward or a level-jump offer covers the board: closed as a player would, the
    // reward once its close button shows.
    json CloseDialogs()
    {
        json state = State();
        for (int i = 0; i < 3 && !state.value("dialogs", json::array()).empty(); ++i) {
            if (state.at("dialogs").back() == "Reward")
                Ask({{"cmd", "until"}, {"node", "**/RewardDialog/Frame/buttonClose"}, {"visible", true}, {"timeout", 5}});
            Ask({{"cmd", "key"}, {"key", "Escape"}});
            Ask({{"cmd", "frames"}, {"n", 2}});
            state = State();
        }
        return state;
    }
    int Quit()
    {
        Ask({{"cmd", "quit"}});
        return mProcess.Wait();
    }
    // SIGKILL: nothing gets a chance to finish.
    void Kill()
    {
        mProcess.Kill();
        mProcess.Wait();
    }

    static bool LoggedIn(const json& state) { return state.at("backend").value("loginCertify", false); }
    // Logged in, and every diamond change and withdrawal answered.
    static bool Delivered(const json& state)
    {
        return LoggedIn(state) && state.at("backend").value("waitingChanges", -1) == 0 &&
               !state.at("backend").value("withdrawalWaiting", true);
    }

private:
    static std::vector<std::string> Args(const std::filesystem::path& data, int port, double dt,
                                         const std::vector<std::string>& extra)
    {
        std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", (data / "game").string(),
                                         "--seed", "9", "--dt", std::to_string(dt), "--set", "request_timeout=1",
                                         "--set", "ads_interstitial_length=0"};
        if (port > 0)
            args.insert(args.end(), {"--backend", "http://127.0.0.1:" + std::to_string(port)});
        else
            args.push_back("--no-backend");
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    testing_support::LiveProcess mProcess;
};

// The server's balance of the game's currency for `userId`, in units; -1 without an answer.
inline double ServerBalance(int port, const server::AppInfo& app, const std::string& userId)
{
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const net::QueryParams params{{"timestamp", std::to_string(now)}, {"appKey", app.appKey}, {"userId", userId},
                                  {"dataKey", app.currency}};
    const auto result =
        client.Get(("/api/extApi/sign/user/data/query?" + net::SignedQuery::Build(params, app.secret)).c_str());
    if (!result)
        return -1;
    const auto reply = nlohmann::json::parse(result->body, nullptr, false);
    return reply.is_object() && reply.value("code", -1) == 0 ? reply["data"].value("value", -1.0) : -1;
}

} // namespace parkfuse::test
