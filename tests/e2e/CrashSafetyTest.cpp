#include "support/AssetFolder.h"
#include "support/LiveProcess.h"
#include "support/TempFolder.h"
#include "support/TutorialScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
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
//
// Then each player action in turn, played from one stored state and killed by the test build's
// kill point just before and just after every single store commit it makes: each restart must show
// the action whole or not at all. PARKFUSE_CRASH_CYCLES=N plays each action N times, its start
// moved by a little more each time so the payouts and stamps around it fall elsewhere.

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

namespace {

constexpr unsigned kActionSeed = 11;
constexpr const char* kSnapshotClock = "2026-12-24T10:00:00";

json Tap(const std::string& node) { return {{"cmd", "tap"}, {"node", node}}; }
json WaitFor(double seconds) { return {{"cmd", "wait"}, {"seconds", seconds}}; }
json RunFrames(int n) { return {{"cmd", "frames"}, {"n", n}}; }

// One action: what the stored state it starts from holds beyond the tutorial, the steps that lead
// to it without storing anything the checks compare, and the action with the frames it needs.
struct ActionPlan {
    std::string name = {};
    std::vector<json> setup = {};
    std::vector<json> prepare = {};
    std::vector<json> act = {};
    std::string clock = "2026-12-24T10:03:00";   // of every start from the stored state
    // The preparation stores (it opens what the action needs by an action of its own): the state
    // before is then a run killed just before the first commit after it.
    bool prepareStores = false;
};

void PrintTo(const ActionPlan& plan, std::ostream* out) { *out << plan.name; }

// A headless game on a data folder, with plenty of coins so that setups never run short.
class ActionGame {
public:
    ActionGame(const std::filesystem::path& data, const std::string& clock, const testing_support::AssetFolder& overlay)
        : mProcess(kProgram, {"--headless", "--script", "-", "--data-dir", data.string(), "--no-backend", "--seed",
                              std::to_string(kActionSeed), "--clock", clock, "--dt", std::to_string(kDt), "--assets",
                              overlay.Root().string() + ":" + PARKFUSE_SOURCE_DIR "/assets", "--set",
                              "ads_interstitial_length=0", "--set", "ads_admob_video_length=0.2", "--set",
                              "ads_mopub_video_length=0.2", "--set", "ads_vendor_video_length=0.2"})
    {
    }
    // The reply, or a discarded value once the game has gone.
    json Try(const json& command)
    {
        mProcess.SendLine(command.dump());
        return json::parse(mProcess.ReadLine(std::chrono::seconds(60)), nullptr, false);
    }
    json Ask(const json& command)
    {
        const json reply = Try(command);
        EXPECT_TRUE(reply.is_object() && reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    void ToMain()
    {
        Ask({{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 20}});
        Ask(WaitFor(0.6));   // the board starts half a second after the main scene
    }
    // Reward dialogs closed as a player would, once their close button shows.
    void CloseDialogs()
    {
        for (int i = 0; i < 4 && !Ask({{"cmd", "state"}}).value("dialogs", json::array()).empty(); ++i) {
            Ask(WaitFor(2.1));
            Ask({{"cmd", "key"}, {"key", "Escape"}});
            Ask(RunFrames(2));
        }
    }
    int Quit()
    {
        Try({{"cmd", "quit"}});
        return mProcess.Wait();
    }
    void Kill() { mProcess.Kill(); }
    int Wait() { return mProcess.Wait(); }

private:
    LiveProcess mProcess;
};

void WriteRichConfig(testing_support::AssetFolder& overlay)
{
    std::ifstream in(PARKFUSE_SOURCE_DIR "/assets/Data/GameConfig.json");
    json config = json::parse(in);
    config["DefaultCoinAmount"] = 10000000;
    overlay.Write("Data/GameConfig.json", config.dump());
}

// What a restart must show whole: everything stored but the coins, which the board earns meanwhile.
json KeptWhole(const json& state)
{
    json kept = Kept(state);
    kept["offlineEarn"] = state.at("offlineEarn");
    kept["speedup"] = state.at("speedupRest").get<double>() > 0;
    kept["pendingDiamonds"] = state.at("backend").at("pendingDiamonds");
    kept["purchaseRecords"] = state.at("purchaseRecords");
    return kept;
}

// Game seconds the commands run at most.
double ScriptSeconds(const std::vector<json>& commands)
{
    double seconds = 0;
    for (const json& command : commands) {
        const std::string cmd = command.value("cmd", "");
        if (cmd == "wait")
            seconds += command.value("seconds", 0.0);
        else if (cmd == "until")
            seconds += command.value("timeout", 0.0);
        else
            seconds += command.value("n", command.value("frames", 2)) * kDt;
    }
    return seconds;
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

struct Outcome {
    bool died = false;
    std::uint64_t commits = 0;   // the action's window, when it ran to its end
};

// One start from the stored state: the preparation, the kill point, the action.
Outcome PlayAction(const std::filesystem::path& data, const ActionPlan& plan, const testing_support::AssetFolder& overlay,
                   std::uint64_t commit, const char* moment, double shift)
{
    ActionGame game(data, plan.clock, overlay);
    game.ToMain();
    if (shift > 0)
        game.Ask(WaitFor(shift));
    for (const json& command : plan.prepare)
        game.Ask(command);
    const json armed = game.Ask({{"cmd", "killpoint"}, {"commit", commit}, {"moment", moment}});
    Outcome outcome;
    for (const json& command : plan.act) {
        const json reply = game.Try(command);
        if (reply.is_discarded()) {
            outcome.died = true;
            break;
        }
        EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
    }
    if (outcome.died) {
        EXPECT_EQ(game.Wait(), -1) << "killed by its kill point";
        return outcome;
    }
    const json after = game.Ask({{"cmd", "killpoint"}, {"commit", 0}});
    outcome.commits = after.at("commits").get<std::uint64_t>() - armed.at("commits").get<std::uint64_t>();
    EXPECT_EQ(game.Quit(), 0);
    return outcome;
}

// The state a start on `data` shows, before anything but the start-up itself.
json StartState(const std::filesystem::path& data, const ActionPlan& plan, const testing_support::AssetFolder& overlay)
{
    ActionGame game(data, plan.clock, overlay);
    game.ToMain();
    const json state = game.Ask({{"cmd", "state"}});
    game.Kill();
    return state;
}

// What holds in every stored state: the outbox holds every diamond the wallet shows (offline,
// nothing is ever delivered), and no car stands above the player's level.
void ExpectWholeState(const json& state)
{
    EXPECT_DOUBLE_EQ(state.at("diamonds").get<double>(), state.at("backend").at("pendingDiamonds").get<double>())
        << "a diamond change the outbox lacks: " << state.dump();
    int highest = 1;
    for (const auto& car : state.at("board"))
        if (car.at("placeType") == 1)
            highest = std::max(highest, car.at("id").get<int>());
    EXPECT_GE(state.at("level").get<int>(), highest) << state.dump();
}

class CrashEveryCommitTest : public ::testing::TestWithParam<ActionPlan> {};

TEST_P(CrashEveryCommitTest, TheActionHappensWholeOrNotAtAll)
{
    const ActionPlan& plan = GetParam();
    const Rates rates;
    testing_support::AssetFolder overlay;
    WriteRichConfig(overlay);
    testing_support::TempFolder work;
    const auto snapshot = work.Path() / "snapshot";
    {
        std::filesystem::create_directories(snapshot);
        ActionGame game(snapshot, kSnapshotClock, overlay);
        game.ToMain();
        for (const json& command : testing_support::TutorialCommands())
            game.Ask(command);
        for (const json& command : plan.setup) {
            game.Ask(command);
            // A level-up's reward dialog pops half a second after its merge.
            if (command.value("cmd", "") == "drag") {
                game.Ask(WaitFor(0.6));
                game.CloseDialogs();
            }
        }
        game.CloseDialogs();
        ASSERT_EQ(game.Quit(), 0);
    }
    const auto folder = work.Path() / "run";
    const int rounds = Cycles(1);
    for (int round = 0; round < rounds; ++round) {
        const double shift = round * 0.37;
        SCOPED_TRACE("start moved by " + std::to_string(shift) + " s");
        CopyFolder(snapshot, folder);
        if (plan.prepareStores) {
            ASSERT_TRUE(PlayAction(folder, plan, overlay, 1, "before", shift).died);
        }
        const json before = StartState(folder, plan, overlay);
        ExpectWholeState(before);

        CopyFolder(snapshot, folder);
        const Outcome whole = PlayAction(folder, plan, overlay, 0, "before", shift);
        ASSERT_FALSE(whole.died);
        ASSERT_GE(whole.commits, 1u) << "the action stored something";
        RecordProperty("commits", static_cast<int>(whole.commits));
        std::fprintf(stderr, "%s: %llu commits in the action's window\n", plan.name.c_str(),
                     static_cast<unsigned long long>(whole.commits));
        const json after = StartState(folder, plan, overlay);
        ExpectWholeState(after);
        ASSERT_NE(KeptWhole(before), KeptWhole(after)) << "the action changed what a restart shows";
        // Besides the action's one commit, the window's payouts (one a second) and exit stamps and
        // video records are commits of their own.
        EXPECT_LE(whole.commits, 2 + 2 * static_cast<std::uint64_t>(std::ceil(ScriptSeconds(plan.act))))
            << "the action stores as one change";

        // The payouts of a killed run's seconds: its start, its steps and the restart's start.
        const double seconds = 2 * 1.2 + shift + ScriptSeconds(plan.prepare) + ScriptSeconds(plan.act);
        const double allowance =
            std::max(rates.PerSecond(before), rates.PerSecond(after)) * (std::ceil(seconds) + 1) + 1e-3;
        for (std::uint64_t commit = 1; commit <= whole.commits; ++commit)
            for (const char* moment : {"before", "after"}) {
                SCOPED_TRACE("killed " + std::string(moment) + " commit " + std::to_string(commit) + " of " +
                             std::to_string(whole.commits));
                CopyFolder(snapshot, folder);
                ASSERT_TRUE(PlayAction(folder, plan, overlay, commit, moment, shift).died);
                const json state = StartState(folder, plan, overlay);
                ExpectWholeState(state);
                const json kept = KeptWhole(state);
                const bool none = kept == KeptWhole(before);
                const bool all = kept == KeptWhole(after);
                EXPECT_TRUE(none || all) << "half an action:\nbefore " << KeptWhole(before).dump() << "\nafter  "
                                         << KeptWhole(after).dump() << "\nkilled " << kept.dump();
                // A killed run earns no less than a start alone, and no more than the whole run.
                const double coins = state.at("coins").get<double>();
                const double low = all ? after.at("coins").get<double>() - allowance : before.at("coins").get<double>();
                const double high = all ? after.at("coins").get<double>() : before.at("coins").get<double>() + allowance;
                EXPECT_GE(coins, low - 1e-3) << (all ? "whole" : "not done") << " but its coins are not: " << state.dump();
                EXPECT_LE(coins, high + 1e-3) << (all ? "whole" : "not done") << " but its coins are not: " << state.dump();
            }
    }
}

const std::vector<json> kBuyTwo = {Tap("**/buttonBuy"), WaitFor(0.2), Tap("**/buttonBuy"), WaitFor(0.2)};
// The tutorial's level-2 car on Place1, and two level-1 cars merged into another on Place2.
std::vector<json> TwoLevelTwoCars()
{
    std::vector<json> steps = kBuyTwo;
    steps.push_back(Drag("Place0", "Place2"));
    steps.push_back(WaitFor(0.3));
    return steps;
}
// Up to player level 4 with one level-4 car on Place3.
std::vector<json> LevelFour()
{
    std::vector<json> steps = TwoLevelTwoCars();
    for (const json& step : {Drag("Place1", "Place2"), WaitFor(0.3)})   // level 3 on Place2
        steps.push_back(step);
    for (const json& step : kBuyTwo)
        steps.push_back(step);   // Place0, Place1
    steps.push_back(Drag("Place0", "Place1"));
    steps.push_back(WaitFor(0.3));
    for (const json& step : kBuyTwo)
        steps.push_back(step);   // Place0, Place3
    for (const json& step : {Drag("Place0", "Place3"), WaitFor(0.3), Drag("Place1", "Place3"), WaitFor(0.3),
                             Drag("Place2", "Place3"), WaitFor(0.3)})
        steps.push_back(step);
    return steps;
}

const std::vector<ActionPlan> kActions = {
    {.name = "QuickBuy", .act = {Tap("**/buttonBuy"), RunFrames(2)}},
    {.name = "MergeToANewLevel", .setup = TwoLevelTwoCars(), .act = {Drag("Place1", "Place2"), WaitFor(0.1)}},
    {.name = "MergeWithoutANewLevel", .setup = kBuyTwo, .act = {Drag("Place0", "Place2"), WaitFor(0.1)}},
    {.name = "Recycle", .setup = kBuyTwo, .act = {Drag("Place2", "recycleArea"), WaitFor(0.1)}},
    {.name = "ShopBuyWithDiamonds", .setup = LevelFour(), .prepare = {Tap("**/ToggleShop"), WaitFor(0.2)},
     .act = {Tap("**/ShopItem1/buttonBuy"), RunFrames(2)}},
    {.name = "OpenAGiftBox", .setup = {WaitFor(61)}, .act = {Tap("**/Place0"), RunFrames(2)}},
    // An empty board pays nothing: the spin's seconds hold no payouts.
    {.name = "LuckyWheelSpin", .setup = {Drag("Place1", "recycleArea"), WaitFor(0.2)},
     .prepare = {Tap("**/ToggleLucky"), WaitFor(0.5)},
     .act = {Tap("**/LuckyDialog/Frame/buttonFree"),
             {{"cmd", "until"}, {"node", "**/RewardDialog"}, {"visible", true}, {"timeout", 6}}, RunFrames(2)}},
    {.name = "SignInForAVideo", .prepare = {Tap("**/ToggleMission"), RunFrames(2)},
     .act = {{{"cmd", "ads"}, {"next", "reward"}}, Tap("**/buttonSign"), WaitFor(3)}},
    {.name = "SpeedUpForAVideo", .prepare = {Tap("**/ToggleAccelerate"), RunFrames(2)},
     .act = {{{"cmd", "ads"}, {"next", "reward"}}, Tap("**/AccelarateDialog/Frame/Video/buttonVideo"), WaitFor(3)}},
    {.name = "CollectAWorkShift",
     .setup = {Drag("Place1", "recycleArea"), WaitFor(0.2), Tap("**/ToggleWork"), RunFrames(2),
               Tap("**/workList/Content/WorkItem0/buttonWork"), RunFrames(2)},
     .prepare = {Tap("**/ToggleWork"), RunFrames(2)},
     .act = {Tap("**/workList/Content/WorkItem0/buttonWork"), RunFrames(2)},
     .clock = "2026-12-24T20:00:00"},
    // Two hours away (from an exit stamp, which a run stores after its first five seconds): the
    // start reckons the offline earnings, the dialog's button collects them.
    {.name = "CollectTheOfflineEarnings", .setup = {WaitFor(5.5)}, .act = {Tap("**/OfflineDialog/Frame/buttonCollect"), RunFrames(2)},
     .clock = "2026-12-24T12:00:00"},
};

// Level 3 (Lily unlocked), five flowers given: her first intimacy reward is due.
std::vector<json> LilyWithFiveFlowers()
{
    std::vector<json> steps = TwoLevelTwoCars();
    for (const json& step : {Drag("Place1", "Place2"), WaitFor(0.6)})
        steps.push_back(step);
    for (const json& step : {WaitFor(5.5), Tap("**/buttonAssistant"), RunFrames(2)})
        steps.push_back(step);
    for (int i = 0; i < 5; ++i)
        steps.push_back(Tap("**/Info/buttonShow"));
    return steps;
}
// The assistant button is enabled by the main screen's check, five seconds after a start.
const std::vector<json> kOpenAssistants = {WaitFor(5.5), Tap("**/buttonAssistant"), RunFrames(2)};

const std::vector<ActionPlan> kMoreActions = {
    {.name = "CollectADailyMission", .prepare = {Tap("**/ToggleMission"), RunFrames(2)},
     .act = {Tap("**/dailyList/Content/MissionItem0/buttonReceive"), RunFrames(4)}},
    {.name = "GiveAFlower", .setup = LilyWithFiveFlowers(), .prepare = kOpenAssistants,
     .act = {Tap("**/Info/buttonShow"), RunFrames(2)}},
    {.name = "CollectAnIntimacyReward", .setup = LilyWithFiveFlowers(), .prepare = kOpenAssistants,
     .act = {Tap("**/intimacyList/Content/IntimacyItem0/buttonGet"), RunFrames(2)}},
    {.name = "CollectASkill", .setup = LilyWithFiveFlowers(),
     .prepare = {WaitFor(5.5), Tap("**/buttonAssistant"), RunFrames(2), Tap("**/toggleSkill"), RunFrames(2)},
     .act = {Tap("**/skillList/Content/SkillItem0/buttonGet"), RunFrames(2)}, .clock = "2026-12-24T10:04:00"},
    // The level-up's reward dialog doubled by a video: the merge before it is stored by itself.
    {.name = "DoubleARewardForAVideo", .setup = TwoLevelTwoCars(),
     .prepare = {Drag("Place1", "Place2"), {{"cmd", "until"}, {"node", "**/RewardDialog"}, {"visible", true}, {"timeout", 3}},
                 WaitFor(2.1)},
     .act = {{{"cmd", "ads"}, {"next", "reward"}}, Tap("**/RewardDialog/Frame/buttonDouble"), WaitFor(3)},
     .prepareStores = true},
};

INSTANTIATE_TEST_SUITE_P(MoreActions, CrashEveryCommitTest, ::testing::ValuesIn(kMoreActions),
                         [](const ::testing::TestParamInfo<ActionPlan>& param) { return param.param.name; });

INSTANTIATE_TEST_SUITE_P(Actions, CrashEveryCommitTest, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<ActionPlan>& param) { return param.param.name; });

} // namespace
