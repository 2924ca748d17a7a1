/*
 * Plays the game program against a separate server program and checks what the player sees when
 * the backend is away, comes back or offers a promotion. The test sends JSON commands to the game
 * through a driver session and reads its state from the replies, while it starts and stops the
 * server itself. All files of one test lie in one temporary folder, so a restarted server finds
 * the same database and the test can read that database afterwards. Waiting is done in game
 * seconds by command, not by sleeping.
 */
#include "ServerProcess.h"
#include "support/DriverSession.h"
#include "support/TempFolder.h"
#include "support/TutorialScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <string>

using nlohmann::json;
using parkfuse::test::ServerProcess;

namespace {

// The real game headless against a real server on one port, which the test stops and starts.
class BackendComesBackTest : public ::testing::Test {
protected:
    std::string Db() const { return (mDir / "server.sqlite3").string(); }
    // Returns the port the server listens on. Port 0 lets the system pick a free one, and a fixed
    // port brings a server back at an address the game already has.
    int StartServer(ServerProcess& server, int port)
    {
        return server.Start({"--listen", "127.0.0.1:" + std::to_string(port), "--db", Db()}, mDir / "server.log");
    }
    std::vector<std::string> GameArgs(int port) const
    {
        // The script comes from standard input, which lets the test decide on the next command
        // after reading a reply. Step, seed and clock are fixed to keep runs alike, and a step of
        // 0.05 makes half a second ten frames.
        return {"--headless", "--script", "-", "--data-dir", (mDir / "game").string(), "--backend",
                "http://127.0.0.1:" + std::to_string(port), "--set", "backend_retry=1", "--dt", "0.05", "--seed", "7",
                "--clock", "2026-12-24T10:00:00"};
    }
    static json Do(testing_support::DriverSession& game, const json& command)
    {
        json reply = game.Send(command);
        EXPECT_TRUE(!reply.is_discarded() && reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
        // A failed command is recorded but does not stop the test. A reply that is no JSON becomes
        // an empty object, so lookups with a default still work on it.
        return reply.is_discarded() ? json::object() : reply;
    }
    static void PassTutorial(testing_support::DriverSession& game)
    {
        // The tutorial commands need the main screen, so the buy button must be visible first.
        Do(game, {{"cmd", "until"}, {"node", "**/buttonBuy"}, {"visible", true}, {"timeout", 15}});
        for (const json& command : testing_support::TutorialCommands())
            Do(game, command);
        ASSERT_EQ(Do(game, {{"cmd", "state"}}).at("guidePassed"), true);
    }
    static bool Visible(testing_support::DriverSession& game, const std::string& node)
    {
        return Do(game, {{"cmd", "find"}, {"node", node}}).value("visible", false);
    }
    // Game seconds run, half a second at a time, until `done` holds of the state (at most `limit`).
    template <class Done>
    static json WaitFor(testing_support::DriverSession& game, Done done, double limit)
    {
        json state = Do(game, {{"cmd", "state"}});
        // The last state is returned even when the limit is reached, so the caller has to check
        // the condition again. A limit of 3 allows six waits of half a second.
        for (double waited = 0; !done(state) && waited < limit; waited += 0.5) {
            Do(game, {{"cmd", "wait"}, {"seconds", 0.5}});
            state = Do(game, {{"cmd", "state"}});
        }
        return state;
    }

    // The folder is declared before the reference to it and before the servers, so it is there
    // when they start and is destroyed after them.
    testing_support::TempFolder mTemp;
    const std::filesystem::path& mDir = mTemp.Path();
    ServerProcess mServer;
    // A second process object for the server that starts later on the same port.
    ServerProcess mAgain;
};

bool Says(const json& state, const std::string& text)
{
    // The notice is null when none is showing, hence the type check. A text still waiting in the
    // queue counts as said, because another notice may be showing first.
    if (state.at("notice").is_string() && state.at("notice") == text)
        return true;
    for (const json& queued : state.at("noticeQueue"))
        if (queued == text)
            return true;
    return false;
}

TEST_F(BackendComesBackTest, AnOfflineStartSaysSoAndLogsInWhenTheServerComesUp)
{
    // A port that was just free: nothing answers on it until the server starts there.
    const int port = StartServer(mServer, 0);
    ASSERT_GT(port, 0);
    mServer.Terminate();
    std::filesystem::create_directories(mDir / "game");
    testing_support::DriverSession game(PARKFUSE_BIN_DIR "/parkfuse", GameArgs(port));
    ASSERT_TRUE(game.Started());
    // The tutorial is played with no server running, so it also shows that the game can be played
    // offline. It has to be passed, or the missing cash guide below would prove nothing.
    PassTutorial(game);

    json state = Do(game, {{"cmd", "state"}});
    EXPECT_EQ(state.at("backend").at("loginCertify"), false);
    EXPECT_FALSE(Visible(game, "**/cashGuide")) << "no hint at an entry that is not there";
    EXPECT_FALSE(Visible(game, "**/buttonInvite"));
    Do(game, {{"cmd", "tap"}, {"node", "**/buttonSettings"}});
    state = Do(game, {{"cmd", "state"}});
    // Any state but "online" will do, since the game may be between two attempts or in the middle
    // of one.
    EXPECT_NE(state.at("settings").at("backendState"), "online");
    EXPECT_EQ(state.at("settings").at("backend").get<std::string>().find("127.0.0.1:" + std::to_string(port)) !=
                  std::string::npos,
              true)
        << state.at("settings");
    Do(game, {{"cmd", "key"}, {"key", "Escape"}});

    // The same port is required, because the running game was given its address at the start and
    // has to find the server there by itself.
    ASSERT_EQ(StartServer(mAgain, port), port);
    state = WaitFor(game, [](const json& s) { return s.at("backend").at("loginCertify") == true; }, 30);
    ASSERT_EQ(state.at("backend").at("loginCertify"), true) << state.at("backend");
    EXPECT_FALSE(state.at("backend").at("userId").get<std::string>().empty());
    state = WaitFor(game, [](const json& s) { return Says(s, "Back online: cash-out is open"); }, 3);
    EXPECT_TRUE(Says(state, "Back online: cash-out is open")) << state.at("notice");
    EXPECT_TRUE(Visible(game, "**/buttonInvite"));
    // Both the showing notice and the queue must be empty, as the hint stays back while either
    // holds something.
    state = WaitFor(game, [](const json& s) { return s.at("notice").is_null() && s.at("noticeQueue").empty(); }, 10);
    EXPECT_TRUE(Visible(game, "**/cashGuide")) << "the hint comes once the notices have gone";
    EXPECT_EQ(state.at("settings").at("backendState"), "online");
    game.Quit();
    mAgain.Terminate();
}

TEST_F(BackendComesBackTest, TheSettingsPanelShowsThePromotionAndCountsItsFirstShow)
{
    const int port = StartServer(mServer, 0);
    ASSERT_GT(port, 0);
    std::filesystem::create_directories(mDir / "game");
    {
        // The session lives in this block, so the game is gone before the server stops and the
        // database is opened.
        testing_support::DriverSession game(PARKFUSE_BIN_DIR "/parkfuse", GameArgs(port));
        ASSERT_TRUE(game.Started());
        PassTutorial(game);
        json state = Do(game, {{"cmd", "state"}});
        EXPECT_TRUE(state.at("placements").at("promotions").empty()) << "nothing shows it before the panel opens";
        Do(game, {{"cmd", "tap"}, {"node", "**/buttonSettings"}});
        // A few frames let the opened panel show its promotion before the state is read.
        Do(game, {{"cmd", "frames"}, {"n", 3}});
        state = Do(game, {{"cmd", "state"}});
        EXPECT_EQ(state.at("settings").at("promotion"), true) << state.at("settings");
        const json promotions = state.at("placements").at("promotions");
        ASSERT_EQ(promotions.size(), 1u) << state.at("placements");
        EXPECT_EQ(promotions[0].at("shown"), json::array({1001})) << "the lighter entry first";
        // Gives the report of the show time to reach the server before the game quits.
        Do(game, {{"cmd", "wait"}, {"seconds", 1}});
        game.Quit();
    }
    mServer.Terminate();
    sqlite3* db = nullptr;
    // The server has ended by now, and opening read-only makes sure the test changes nothing in
    // the data it checks.
    ASSERT_EQ(sqlite3_open_v2(Db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count FROM promotion_counts WHERE mp_id = 1001 AND type = 'show'", -1,
                                 &query, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW) << "the show was reported through /new/mutualPushCount";
    // Several frames and a full second passed with the panel open, yet the show counts once.
    EXPECT_EQ(sqlite3_column_int(query, 0), 1);
    sqlite3_finalize(query);
    sqlite3_close(db);
}

} // namespace
