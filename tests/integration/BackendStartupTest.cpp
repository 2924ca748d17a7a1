/*
 * Starts the built game as a child process against a real server process and checks where startup
 * ends: in the Main scene with a finished login, or held in the Loading scene when the server
 * demands a newer version. A test hands the game its whole script of JSON commands at once and
 * gets the replies back in the same order, so a reply is picked by its command's position. The
 * server has to be up first, because the port it reports goes into the game's command line. Log,
 * database and game data share one temporary folder.
 */
#include "ServerProcess.h"
#include "support/ChildProcess.h"
#include "support/DriverReplies.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using nlohmann::json;
using parkfuse::test::ServerProcess;

namespace {

// The real game headless through its driver, logged in to a real server on a free port.
class BackendStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPort = mServer.Start({"--listen", "127.0.0.1:0", "--db", Db()}, mDir / "server.log");
        ASSERT_GT(mPort, 0);
    }
    void TearDown() override { mServer.Terminate(); }
    std::string Db() const { return (mDir / "server.sqlite3").string(); }

    // The appended quit is answered too, so there is one reply more than the script has commands.
    std::vector<json> Play(const std::string& script)
    {
        std::filesystem::create_directories(mDir / "game");
        const auto result = testing_support::RunProcess(
            PARKFUSE_BIN_DIR "/parkfuse",
            {"--headless", "--script", "-", "--data-dir", (mDir / "game").string(), "--backend",
             "http://127.0.0.1:" + std::to_string(mPort), "--dt", "0.05"},
            script + "{\"cmd\":\"quit\"}\n");
        EXPECT_EQ(result.exitCode, 0);
        return testing_support::DriverReplies(result.out);
    }

    testing_support::TempFolder mTemp;
    // Refers into mTemp, so mTemp has to stay declared above it.
    const std::filesystem::path& mDir = mTemp.Path();
    ServerProcess mServer;
    int mPort = 0;
};

const std::string kState = "{\"cmd\":\"state\"}\n";

} // namespace

TEST_F(BackendStartupTest, TheGameLogsInAndReachesMain)
{
    const auto replies = Play("{\"cmd\":\"until\",\"node\":\"**/updateRoot\",\"visible\":false,\"timeout\":1}\n"
                              "{\"cmd\":\"wait\",\"seconds\":10}\n" + kState + "{\"cmd\":\"events\"}\n");
    // until 0, wait 1, state 2, events 3, quit 4; the assert guards the indexing below.
    ASSERT_EQ(replies.size(), 5u);
    const json& state = replies[2];
    EXPECT_EQ(state.at("scene"), "Main") << state.dump();
    const json& backend = state.at("backend");
    EXPECT_EQ(backend.at("loginCertify"), true) << backend.dump();
    EXPECT_EQ(backend.at("versionResult"), 0);
    EXPECT_EQ(backend.at("entrySwitch"), true);
    EXPECT_FALSE(backend.at("userId").get<std::string>().empty());
    EXPECT_TRUE(replies[3].at("events").is_array());
    EXPECT_TRUE(std::filesystem::exists(mDir / "game" / "prefs.sqlite3"));
}

TEST_F(BackendStartupTest, ANewerVersionStopsAtTheUpdatePanel)
{
    int code = -1;
    // Changes the running server's database, and must finish before Play starts the game that
    // reads the version.
    ServerProcess::Run({"admin", "set", "forceVersion", "9.0", "--db", Db()}, &code);
    ASSERT_EQ(code, 0);
    const auto replies = Play("{\"cmd\":\"wait\",\"seconds\":10}\n"
                              "{\"cmd\":\"find\",\"text\":\"A new version is available. Please update.\"}\n"
                              "{\"cmd\":\"tap\",\"text\":\"Update\"}\n{\"cmd\":\"frames\",\"n\":5}\n" + kState);
    // wait 0, find 1, tap 2, frames 3, state 4, quit 5.
    ASSERT_EQ(replies.size(), 6u);
    for (const auto& reply : replies)
        EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
    EXPECT_EQ(replies[1].at("active"), true);
    const json& state = replies[4];
    EXPECT_EQ(state.at("scene"), "Loading");
    EXPECT_EQ(state.at("backend").at("versionResult"), 1);
    EXPECT_EQ(state.at("loading").at("updateShown"), true);
    EXPECT_EQ(state.at("loading").at("initCompleted"), false);
}
