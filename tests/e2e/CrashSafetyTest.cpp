#include "support/LiveProcess.h"
#include "support/TempFolder.h"
#include "support/TutorialScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The real game played through the driver and killed (SIGKILL) at seeded random moments, again and
// again on one data folder: every restart must show what the game had stored before the kill.
// PARKFUSE_CRASH_CYCLES=N runs N kill points a test instead of the few the suite runs.

namespace {

using nlohmann::json;
using testing_support::LiveProcess;

const std::string kProgram = PARKFUSE_BIN_DIR "/parkfuse";
// Small frames: the loading bar's fixed frames pass in half a game second, so a restart pays at
// most one second of earnings before its first state.
constexpr double kDt = 0.005;

int Cycles(int fallback)
{
    const char* text = std::getenv("PARKFUSE_CRASH_CYCLES");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

// Coins a second of the board per level, from the shipped level table.
class Rates {
public:
    Rates()
    {
        std::ifstream in(PARKFUSE_SOURCE_DIR "/assets/Data/LevelData.json");
        const json table = json::parse(in);
        for (const auto& row : table.at("_LevelProperties")) {
            mRows[row.at("level").get<int>()] = {row.at("perEarn").get<double>(), row.at("effectiveRate").get<double>()};
            mRewards[row.at("level").get<int>()] = row.at("upgradeReward").get<double>();
        }
    }
    // The diamonds the level-ups to `level` paid (offline, the only diamonds there are).
    double DiamondsAt(int level) const
    {
        double sum = 0;
        for (int l = 2; l <= level; ++l)
            sum += mRewards.at(l);
        return sum;
    }
    double PerSecond(const json& state) const
    {
        double sum = 0;
        for (const auto& car : state.at("board")) {
            const auto row = mRows.find(car.at("id").get<int>());
            if (car.at("placeType") != 1 || row == mRows.end())
                continue;
            sum += row->second.first * (car.at("effective").get<bool>() ? row->second.second : 1.0);
        }
        return state.at("speedupRest").get<double>() > 0 ? 2 * sum : sum;
    }

private:
    std::map<int, std::pair<double, double>> mRows;
    std::map<int, double> mRewards;
};

// What holds in any state the game may have stored, between the writes of one move too.
void ExpectConsistent(const Rates& rates, const json& state, double otherDiamonds)
{
    int highest = 1;
    for (const auto& car : state.at("board"))
        if (car.at("placeType") == 1)
            highest = std::max(highest, car.at("id").get<int>());
    const int level = state.at("level").get<int>();
    EXPECT_GE(level, highest) << "a car above the player's level: " << state.dump();
    EXPECT_EQ(state.at("diamonds").get<double>(), rates.DiamondsAt(level) + otherDiamonds)
        << "the level-ups' diamonds: " << state.dump();
}

// The stored progress a restart must bring back; coins are compared apart, with a tolerance.
json Kept(const json& state)
{
    json kept;
    for (const char* field : {"board", "diamonds", "level", "guidePassed", "luckyTimes", "work", "signTimes",
                              "signedToday", "missionTimes", "todayRecord", "receivedRecords", "todayMaxFill",
                              "flowers", "intimacy", "skins", "skillRecord", "assistantRecord"})
        kept[field] = state.at(field);
    return kept;
}

// The board without the gift boxes that `later` gained on places free in `earlier`.
json WithoutNewBoxes(const json& later, const json& earlier)
{
    std::map<int, bool> taken;
    for (const auto& o : earlier.at("board"))
        taken[o.at("index").get<int>()] = true;
    json board = json::array();
    for (const auto& o : later.at("board"))
        if (o.at("placeType") != 2 || taken.count(o.at("index").get<int>()) != 0)
            board.push_back(o);
    return board;
}

class Game {
public:
    Game(const testing_support::TempFolder& data, const std::string& clock, unsigned seed)
        : mProcess(kProgram, {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--no-backend",
                              "--seed", std::to_string(seed), "--clock", clock, "--dt", std::to_string(kDt), "--set",
                              "ads_interstitial_length=0", "--set", "ads_admob_video_length=0.2"})
    {
    }
    json Ask(const json& command)
    {
        mProcess.SendLine(command.dump());
        const std::string line = mProcess.ReadLine();
        const json reply = json::parse(line, nullptr, false);
        EXPECT_TRUE(reply.is_object() && reply.value("ok", false)) << command.dump() << " -> " << line;
        return reply;
    }
    // A command that may be refused; its reply either way.
    json Try(const json& command)
    {
        mProcess.SendLine(command.dump());
        return json::parse(mProcess.ReadLine(), nullptr, false);
    }
    void Send(const json& command) { mProcess.SendLine(command.dump()); }
    void Kill()
    {
        mProcess.Kill();
        EXPECT_EQ(mProcess.Wait(), -1) << "killed, no quit sequence";
    }

private:
    LiveProcess mProcess;
};

json Drag(const std::string& from, const std::string& to)
{
    return {{"cmd", "drag"}, {"from", "**/" + from}, {"to", "**/" + to}, {"frames", 4}};
}

// One seeded player move on the board `state` shows: mostly buying and merging, so the levels,
// diamonds, missions and assistants move too; sometimes the track, the recycle area or a wait.
json NextMove(std::mt19937& random, const json& state)
{
    std::map<int, std::vector<int>> placesByLevel;
    std::vector<int> parked;
    int onTrack = 0;
    for (const auto& o : state.at("board")) {
        const int index = o.at("index").get<int>();
        onTrack += o.at("effective").get<bool>() ? 1 : 0;
        if (o.at("placeType") == 1 && !o.at("effective").get<bool>() && index < 12) {
            placesByLevel[o.at("id").get<int>()].push_back(index);
            parked.push_back(index);
        }
    }
    const auto place = [](int i) { return "Place" + std::to_string(i); };
    const int roll = static_cast<int>(random() % 100);
    if (roll < 30)
        return {{"cmd", "tap"}, {"node", "**/buttonBuy"}};
    if (roll < 75)
        for (const auto& [level, places] : placesByLevel)
            if (places.size() >= 2)
                return Drag(place(places[0]), place(places[1]));
    // The road takes a few cars only ("The road is jammed"); full, it takes nothing.
    if (roll < 82 && !parked.empty() && onTrack < 4)
        return Drag(place(parked[random() % parked.size()]), "Track");
    if (roll < 86 && !parked.empty())
        return Drag(place(parked[random() % parked.size()]), place(static_cast<int>(random() % 12)));
    if (roll < 89 && !parked.empty())
        return Drag(place(parked[random() % parked.size()]), "recycleArea");
    return {{"cmd", "wait"}, {"seconds", 0.5 + (random() % 30) / 10.0}};
}

void PlayAndKill(unsigned seed, int cycles)
{
    testing_support::TempFolder data;
    const Rates rates;
    std::mt19937 random(seed);
    json stored;          // the state the game had stored when it was killed
    bool killedInWait = false;
    bool killedInMoves = false;  // in the middle of a burst of moves: only consistency is known
    double signDiamonds = 0;     // what the sign-in paid
    double waitedSeconds = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill point " + std::to_string(cycle));
        // A minute per cycle, all on one day: day-bound counts stay.
        char clock[32];
        std::snprintf(clock, sizeof clock, "2026-12-24T10:%02d:00", cycle % 60);
        Game game(data, clock, seed + static_cast<unsigned>(cycle));
        game.Ask({{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 20}});
        json state = game.Ask({{"cmd", "state"}});
        ASSERT_EQ(state.value("scene", ""), "Main") << state.dump();
        if (cycle == 0) {
            for (const json& command : testing_support::TutorialCommands())
                game.Ask(command);
            state = game.Ask({{"cmd", "state"}});
            ASSERT_EQ(state.at("guidePassed"), true) << state.dump();
        }

        ExpectConsistent(rates, state, signDiamonds);
        if (!stored.is_null() && !killedInMoves) {
            json expected = Kept(stored);
            json restarted = Kept(state);
            if (killedInWait) {
                // A gift box may have dropped, and been stored, before the kill.
                restarted["board"] = WithoutNewBoxes(state, stored);
                expected["todayMaxFill"] = restarted["todayMaxFill"];
                EXPECT_GE(state.at("todayMaxFill").get<int>(), stored.at("todayMaxFill").get<int>());
            }
            EXPECT_EQ(restarted, expected) << "stored before the kill:\n" << stored.dump() << "\nafter the restart:\n"
                                           << state.dump();
            const double before = stored.at("coins").get<double>();
            const double after = state.at("coins").get<double>();
            const double second = rates.PerSecond(stored);
            // One second's payout behind the loading bar, and the seconds a killed wait had run.
            const double allowed = second * (1 + (killedInWait ? waitedSeconds : 0)) + 1e-3;
            EXPECT_GE(after, before - 1e-3) << "coins lost";
            EXPECT_LE(after, before + allowed) << "coins from nowhere";
        }

        // Early in the run, the day's sign-in (through a watched video) and a work shift, through
        // their dialogs, so that the kills that follow find them stored.
        // A closed reward's coins fly to the wallet for about two seconds, and drags wait for them.
        const auto closeDialogs = [&game] {
            bool closed = false;
            for (int i = 0; i < 3; ++i) {
                const json dialogs = game.Ask({{"cmd", "state"}}).value("dialogs", json::array());
                if (dialogs.empty())
                    break;
                if (dialogs.back() == "Reward") // the back key waits for its close button
                    game.Ask({{"cmd", "until"}, {"node", "**/RewardDialog/Frame/buttonClose"}, {"visible", true}, {"timeout", 5}});
                game.Ask({{"cmd", "key"}, {"key", "Escape"}});
                game.Ask({{"cmd", "frames"}, {"n", 2}});
                closed = true;
            }
            if (closed)
                game.Ask({{"cmd", "wait"}, {"seconds", 2.0}});
        };
        if (cycle == 1) {
            const double before = game.Ask({{"cmd", "state"}}).at("diamonds").get<double>();
            game.Ask({{"cmd", "tap"}, {"node", "**/ToggleMission"}});
            game.Ask({{"cmd", "frames"}, {"n", 2}});
            game.Ask({{"cmd", "ads"}, {"next", "reward"}});
            game.Ask({{"cmd", "tap"}, {"node", "**/buttonSign"}});
            game.Ask({{"cmd", "wait"}, {"seconds", 1}});
            closeDialogs();
            signDiamonds = game.Ask({{"cmd", "state"}}).at("diamonds").get<double>() - before;
        }
        if (cycle == 2) {
            game.Ask({{"cmd", "tap"}, {"node", "**/ToggleWork"}});
            game.Ask({{"cmd", "frames"}, {"n", 2}});
            game.Ask({{"cmd", "tap"}, {"node", "**/workList/Content/WorkItem0/buttonWork"}});
            game.Ask({{"cmd", "frames"}, {"n", 2}});
            closeDialogs();
        }
        // A level-up's reward dialog (half a second after its merge) or the offline earnings at a
        // start cover the board: closed before the next move, as a player would.
        closeDialogs();
        const int moves = 2 + static_cast<int>(random() % 6);
        for (int i = 0; i < moves; ++i) {
            // The recycle area shows only while a car is held: a car that could not be picked up
            // leaves the drag without its target, which is no move at all.
            const json move = NextMove(random, state);
            if (move.value("to", "") == "**/recycleArea")
                game.Try(move);
            else
                game.Ask(move);
            game.Ask({{"cmd", "wait"}, {"seconds", 0.6}});
            closeDialogs();
            state = game.Ask({{"cmd", "state"}});
        }
        stored = state;
        const int mode = static_cast<int>(random() % 3);
        killedInWait = mode == 1;
        killedInMoves = mode == 2;
        if (killedInMoves) {
            // Killed among the stores of moves sent at once: the game must never keep half of one.
            for (int i = 0; i < 6; ++i)
                game.Send(NextMove(random, state));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        }
        if (killedInWait) {
            // Killed at a random moment of a run of frames: earnings, the exit stamp and boxes are
            // being stored meanwhile.
            waitedSeconds = 1.0 + static_cast<double>(random() % 40) / 10.0;
            game.Send({{"cmd", "wait"}, {"seconds", waitedSeconds}});
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 150000));
        }
        game.Kill();
    }
    // The moves must have reached what the checks cover: merges to new levels, missions counted.
    EXPECT_GE(stored.at("level").get<int>(), 3) << stored.dump();
    EXPECT_FALSE(stored.at("todayRecord").empty());
    EXPECT_EQ(stored.at("signTimes"), 1) << "the sign-in was kept through every kill";
    EXPECT_NE(stored.at("work").at("id"), -1) << "the shift was kept through every kill";
}

} // namespace

TEST(CrashSafetyTest, EveryKillPointRestartsWithTheLastStoredStateSeed1) { PlayAndKill(1, Cycles(18)); }
TEST(CrashSafetyTest, EveryKillPointRestartsWithTheLastStoredStateSeed2) { PlayAndKill(2, Cycles(18)); }
