#include "ClockedBackend.h"

#include "e2e/PlayedGame.h"
#include "server/db/Database.h"
#include "server/rules/HoldStore.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace parkfuse::test {
namespace {

using dialog_testing::PlayedGame;
using nlohmann::json;
using ::testing::Contains;

const char* kTables[] = {"LevelData", "AwardsData", "LotteryData", "WorkData", "TaskData", "CheckinData",
    "AssistantData", "GameConfig"};

// The game's tables, shared by the game (an asset folder laid over the shipped one) and the
// server: boxes every 20 to 40 seconds, and every box, wheel prize and the first work shift
// paid in diamonds, so that each of their rules judges the session.
std::filesystem::path WriteTables(const std::filesystem::path& root)
{
    const std::filesystem::path data = root / "Data";
    std::filesystem::create_directories(data);
    for (const char* name : kTables) {
        std::ifstream in(std::string(PARKFUSE_SOURCE_DIR "/assets/Data/") + name + ".json");
        json table = json::parse(in);
        if (std::string(name) == "GameConfig") {
            table["FirstRandomBoxInterval"] = 20;
            table["RandomBoxInterval"] = 40;
        } else if (std::string(name) == "AwardsData") {
            for (auto& row : table["_AwardsProperties"]) {
                row["awardsType"] = 2;
            }
        } else if (std::string(name) == "LotteryData") {
            for (auto& row : table["_LotteryProperties"]) {
                row["awardsType"] = 2;
            }
        } else if (std::string(name) == "WorkData") {
            table["_WorkProperties"][0]["awardsType"] = 2;
        }
        std::ofstream(data / (std::string(name) + ".json")) << table.dump(1);
    }
    return data;
}

// A device time of the driver ("2026-12-24T10:00:00", local) as Unix seconds.
int64_t Epoch(const std::string& local)
{
    std::tm tm{};
    std::istringstream(local) >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// One run of the game against the backend, the backend's clock kept at the device's.
class Session {
public:
    Session(const testing_support::TempFolder& data, const std::string& clock, const std::filesystem::path& assets,
        ClockedBackend& backend)
        : mBackend(backend), mGame((backend.SetNow(Epoch(clock)), data), clock, Extra(assets, backend))
    {
    }

    PlayedGame& Game() { return mGame; }

    // The login, the main scene and its board (which starts half a second after the scene);
    // the offline earnings collected when their dialog covers it.
    void ToMain()
    {
        mGame.Do({{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 30}});
        Wait(0.6);
        if (mGame.TopDialog() == "Offline") {
            mGame.Tap("**/OfflineDialog/Frame/buttonCollect");
            mGame.Frames(2);
        }
        Sync();
    }

    // The backend's clock set to the device's, which moved with the game and the clock command.
    void Sync() { mBackend.SetNow(Epoch(mGame.Do({{"cmd", "clock"}, {"advance", 0}}).value("now", ""))); }
    void Wait(double seconds)
    {
        mGame.Wait(seconds);
        Sync();
    }
    void Advance(int seconds)
    {
        mGame.Do({{"cmd", "clock"}, {"advance", seconds}});
        Sync();
    }
    void Escape()
    {
        mGame.Do({{"cmd", "key"}, {"key", "Escape"}});
        mGame.Frames(2);
    }
    // The reward dialog that a collection opened, doubled by a watched video.
    void DoubleReward()
    {
        mGame.Do({{"cmd", "until"}, {"node", "**/RewardDialog"}, {"visible", true}, {"timeout", 8}});
        Sync();
        mGame.NextVideoRewards();
        mGame.Tap("**/RewardDialog/Frame/buttonDouble");
        Wait(2);
    }
    void SignIn()
    {
        mGame.Tap("**/ToggleMission");
        mGame.Frames(2);
        mGame.NextVideoRewards();
        mGame.Tap("**/buttonSign");
        Wait(2);
    }
    // The topmost collectable mission of the open list, doubled.
    void CollectMission(const std::string& list)
    {
        mGame.Tap("**/" + list + "/Content/MissionItem0/buttonReceive");
        DoubleReward();
    }
    void SpinWheel(int spins)
    {
        mGame.Tap("**/ToggleLucky");
        Wait(0.5);
        for (int spin = 0; spin < spins; ++spin) {
            if (spin >= 2) {
                mGame.NextVideoRewards();
            }
            mGame.Tap("**/LuckyDialog/Frame/buttonFree");
            if (spin % 2 == 0) {
                mGame.Do({{"cmd", "until"}, {"node", "**/RewardDialog"}, {"visible", true}, {"timeout", 8}});
                Wait(2.1);
                mGame.Tap("**/RewardDialog/Frame/buttonClose");
                Wait(0.5);
            } else {
                DoubleReward();
            }
        }
        Escape();
    }
    // Waits for a gift box to land and opens it.
    void OpenBox()
    {
        for (int tries = 0; tries < 10; ++tries) {
            const json state = mGame.State();
            for (const json& occupant : state.at("board")) {
                if (occupant.at("placeType") == 2) {
                    mGame.Tap("**/Place" + std::to_string(occupant.at("index").get<int>()));
                    DoubleReward();
                    return;
                }
            }
            Wait(5);
        }
        ADD_FAILURE() << "no gift box landed";
    }
    void Work()
    {
        const std::string button = "**/workList/Content/WorkItem0/buttonWork";
        mGame.Tap("**/ToggleWork");
        mGame.Frames(2);
        mGame.Tap(button);
        mGame.Frames(2);
        Advance(5 * 60 + 1);
        Wait(0.6);
        mGame.Tap(button);
        DoubleReward();
        Escape();
    }
    // Until the backend has confirmed every diamond change.
    void Delivered()
    {
        for (int tries = 0; tries < 100 && mGame.State().at("backend").at("waitingChanges") != 0; ++tries) {
            Wait(0.5);
        }
        EXPECT_EQ(mGame.State().at("backend").at("waitingChanges"), 0);
    }

private:
    static std::vector<std::string> Extra(const std::filesystem::path& assets, ClockedBackend& backend)
    {
        return {"--backend", backend.Url(), "--assets", assets.string() + ":" + PARKFUSE_SOURCE_DIR "/assets"};
    }

    ClockedBackend& mBackend;
    PlayedGame mGame;
};

std::vector<std::string> Sources(server::Database& database, const std::string& userId)
{
    auto connection = database.Acquire();
    auto row = connection->Prepare("SELECT source FROM ledger WHERE user_id = ? ORDER BY id");
    row.Bind(1, userId);
    std::vector<std::string> sources;
    while (row.Step()) {
        sources.push_back(row.Text(0));
    }
    return sources;
}

// The real game, played the way a player plays it for two days, against the server's rules:
// the tutorial and level-ups, a sign-in, missions and an achievement, wheel spins, gift boxes and
// a work shift, rewards doubled by videos. Every diamond it reports is one the game paid, and
// nothing is held.
TEST(EarningRulesGameTest, TwoDaysOfHonestPlayAreNeverHeld)
{
    testing_support::TempFolder server;
    testing_support::TempFolder assets;
    testing_support::TempFolder data;
    const std::filesystem::path tables = WriteTables(assets.Path());
    ClockedBackend backend(server.Path(), tables, 0);
    std::string userId;
    {
        Session day(data, "2026-12-24T10:00:00", assets.Path(), backend);
        day.ToMain();
        day.Game().PassTutorial();
        day.Game().ReachLevelThree();
        day.Sync();
        day.SignIn();
        day.CollectMission("dailyList");
        day.Game().Tap("**/toggleAchievement");
        day.Game().Frames(2);
        day.CollectMission("achievementList");
        day.Escape();
        day.SpinWheel(3);
        day.OpenBox();
        day.Work();
        day.OpenBox();
        day.Delivered();
        const json state = day.Game().State();
        userId = state.at("backend").at("userId").get<std::string>();
        EXPECT_EQ(state.at("backend").at("loginCertify"), true);
        EXPECT_EQ(state.at("level"), 3);
        EXPECT_EQ(day.Game().Quit(), 0);
    }
    {
        Session day(data, "2026-12-25T09:40:00", assets.Path(), backend);
        day.ToMain();
        day.SignIn();
        day.CollectMission("dailyList");
        day.Escape();
        day.SpinWheel(2);
        day.OpenBox();
        day.Delivered();
        EXPECT_EQ(day.Game().State().at("backend").at("userId"), userId);
        EXPECT_EQ(day.Game().Quit(), 0);
    }
    ASSERT_FALSE(userId.empty());
    const auto sources = Sources(backend.Store(), userId);
    for (const char* paid : {"Add_Upgrade_2", "Add_Upgrade_3", "Add_Sign_1", "Add_Sign_2", "Add_Mission_1001",
             "Add_Mission_1001_Double", "Add_Mission_2001", "Add_Work_2001", "Add_Work_2001_Double"}) {
        EXPECT_THAT(sources, Contains(paid));
    }
    EXPECT_EQ(std::count(sources.begin(), sources.end(), "Add_Mission_1001"), 2) << "one a day";
    EXPECT_EQ(std::count_if(sources.begin(), sources.end(),
                  [](const std::string& s) { return s.rfind("Add_Box_", 0) == 0 && s.find("_Double") == std::string::npos; }),
        3);
    EXPECT_EQ(std::count_if(sources.begin(), sources.end(),
                  [](const std::string& s) { return s.rfind("Add_Lottery_", 0) == 0; }),
        5 + 2) << "five spins, two of them doubled";

    server::HoldStore holds(backend.Store());
    EXPECT_EQ(holds.CountHeld(), 0);
    const auto evidence = holds.EvidenceOf(userId);
    EXPECT_TRUE(evidence.empty()) << evidence.front().rule << " " << evidence.front().source << " " << evidence.front().detail;
}

} // namespace
} // namespace parkfuse::test
