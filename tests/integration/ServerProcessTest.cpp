/*
 * Runs the real server binary against a database in a temporary folder and checks what only whole
 * processes can show: data that survives a restart, admin commands reaching a live server,
 * settings from the environment, and refusal of bad arguments. A test that needs a live server
 * starts a ServerProcess, talks to the port it returns through a GameClient holding the seed's
 * first app, and expects Terminate to give 0. The database path is the meeting point: a second
 * server or an admin command sees earlier writes because it names the same file.
 */
#include "GameClient.h"
#include "ServerProcess.h"

#include "server/seed/Seed.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

#include <stdlib.h>

namespace parkfuse::test {
namespace {

using testing_support::ReadFile;

// GoogleTest builds a new fixture object for each test, so databases and logs never carry over
// from one test to the next.
class ServerProcessTest : public testing::Test {
protected:
    // The server gets no --seed here, so requests made with this app pass only while the seed it
    // uses holds the same key and secret.
    void SetUp() override { mApp = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.front(); }
    // 10042.5 diamonds more than the seed's first product costs, which the test withdraws.
    static std::string CreditText()
    {
        // The half is added as text, which works because the cost is a whole number: a cost of 500
        // gives "10542.5", and withdrawing the product leaves 10042.5.
        return std::to_string(server::Seed::Load(PARKFUSE_SERVER_SEED).catalogue.products.front().cost + 10042) + ".5";
    }

    std::vector<std::string> Args() const
    {
        // Port 0 lets the system pick a free port, which Start then returns. The database path is
        // the same on every call within a test, so a second start reopens the first one's data.
        return {"--listen", "127.0.0.1:0", "--db", (mDir / "server.sqlite3").string()};
    }

    testing_support::TempFolder mTemp;
    // Members are initialised in declaration order, so mTemp has to stay above this reference to
    // its path.
    const std::filesystem::path& mDir = mTemp.Path();
    server::AppInfo mApp;
};

TEST_F(ServerProcessTest, RestartKeepsAccountsAndBalancesAndLogsNoPersonalData)
{
    // These outlive the first server because the second one's answers are compared with them.
    std::string user;
    std::string inviteCode;
    {
        ServerProcess process;
        const int port = process.Start(Args(), mDir / "server.log");
        ASSERT_GT(port, 0);
        GameClient client(port, mApp);
        user = client.Get("/api/extApi/sign/register")["data"].value("userId", "");
        ASSERT_EQ(user.size(), 32u);
        // The fallback of -1 keeps a reply without a code from passing as success.
        EXPECT_EQ(client.Get("/api/extApi/sign/user/data/change",
                      {{"dataKey", "pfDiamond"}, {"value", CreditText()}, {"source", "Level_3"},
                       {"type", "increase"}},
                      user)
                      .value("code", -1),
            0);
        // Product 1 must be the one whose cost CreditText added, or the balance checked below
        // would differ. The phone and email are planted to be searched for in the log.
        EXPECT_EQ(client.Get("/api/extApi/h5/withdraw",
                      {{"productId", "1"}, {"countryId", "1"}, {"phone", "+15550100"}, {"email", "secret.mail@x.test"}},
                      user)
                      .value("code", -1),
            0);
        inviteCode = client.Get("/api/extApi/h5/userInfo", {}, user)["data"].value("inviteCode", "");
        // Stopping comes before reading the log, since the "stopped" line is looked for too.
        EXPECT_EQ(process.Terminate(), 0);
    }
    const std::string log = ReadFile(mDir / "server.log");
    EXPECT_NE(log.find("/api/extApi/h5/withdraw code=0"), std::string::npos) << log;
    EXPECT_NE(log.find("ms"), std::string::npos);
    EXPECT_NE(log.find("stopped"), std::string::npos);
    // The phone is searched for without its plus sign, so a form with the plus encoded would be
    // caught as well.
    for (const std::string& hidden : {std::string("secret.mail"), std::string("15550100"), mApp.secret, user}) {
        EXPECT_EQ(log.find(hidden), std::string::npos) << hidden;
    }

    ServerProcess process;
    const int port = process.Start(Args(), mDir / "server2.log");
    ASSERT_GT(port, 0);
    GameClient client(port, mApp);
    const auto login = client.Get("/api/extApi/sign/user/login", {}, user);
    EXPECT_EQ(login.value("code", -1), 0);
    EXPECT_EQ(login["data"]["userId"], user);
    const auto balance = client.Get("/api/extApi/sign/user/data/query", {{"dataKey", "pfDiamond"}}, user);
    // An exact comparison works because 10042.5 has an exact binary form.
    EXPECT_EQ(balance["data"]["value"], 10042.5);
    EXPECT_EQ(client.Get("/api/extApi/h5/userInfo", {}, user)["data"]["inviteCode"], inviteCode);
    EXPECT_EQ(process.Terminate(), 0);

    int exitCode = -1;
    const std::string listing =
        ServerProcess::Run({"admin", "accounts", "--db", (mDir / "server.sqlite3").string()}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(listing.find(user), std::string::npos) << listing;
    EXPECT_NE(listing.find("pfDiamond=10042.5"), std::string::npos) << listing;
    // The single withdrawal made above is the one pending.
    EXPECT_NE(listing.find("pending=1"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("secret.mail"), std::string::npos);
}

// The commands run as separate processes and the server is not restarted, so it has to pick the
// changes up from the database.
TEST_F(ServerProcessTest, AdminSwitchesReachARunningServer)
{
    ServerProcess process;
    const int port = process.Start(Args(), mDir / "server.log");
    ASSERT_GT(port, 0);
    GameClient client(port, mApp);
    const std::string user = client.Get("/api/extApi/sign/register")["data"].value("userId", "");
    const std::string db = (mDir / "server.sqlite3").string();

    int exitCode = -1;
    ServerProcess::Run({"admin", "set", "closeGlobalDraw", "true", "--db", db}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    ServerProcess::Run({"admin", "set", "forceVersion", "1.1", "--db", db}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    // An unknown setting name must fail; exitCode still holds 0 from the command before.
    ServerProcess::Run({"admin", "set", "nonsense", "1", "--db", db}, &exitCode);
    EXPECT_NE(exitCode, 0);
    ServerProcess::Run({"admin", "block", user, "--db", db}, &exitCode);
    EXPECT_EQ(exitCode, 0);

    const auto login = client.Get("/api/extApi/sign/user/login", {}, user)["data"];
    EXPECT_EQ(login["isCloseGlobalDraw"], true);
    EXPECT_EQ(login["forceVersion"], "1.1");
    EXPECT_EQ(login["inBlackList"], true);
    // A blocked account can still log in and learn of the block, but this call is refused. The
    // fallback is 0 here so that a reply without a code fails the check.
    EXPECT_NE(client.Get("/api/extApi/h5/userInfo", {}, user).value("code", 0), 0);
    EXPECT_EQ(process.Terminate(), 0);
}

TEST_F(ServerProcessTest, AppSecretCanBeOverriddenFromTheEnvironment)
{
    ServerProcess process;
    // The first equals sign ends the variable's name; its value is the app key, another equals
    // sign and the new secret.
    const int port =
        process.Start(Args(), mDir / "server.log", {"PARKFUSE_SERVER_APP_SECRET=" + mApp.appKey + "=another-key"});
    ASSERT_GT(port, 0);
    // The seed's secret must stop working, so the variable replaces it rather than adding a second
    // one.
    EXPECT_NE(GameClient(port, mApp).Get("/api/extApi/time").value("code", 0), 0);
    server::AppInfo overridden = mApp;
    overridden.secret = "another-key";
    EXPECT_EQ(GameClient(port, overridden).Get("/api/extApi/time").value("code", -1), 0);
    EXPECT_EQ(process.Terminate(), 0);
}

// The flag, then PARKFUSE_SERVER_DB: an admin command's --db is never overridden by the variable.
TEST_F(ServerProcessTest, AnAdminCommandsDatabaseFlagBeatsTheEnvironment)
{
    const auto fromEnv = mDir / "env.sqlite3";
    const auto fromFlag = mDir / "flag.sqlite3";
    // Run takes no environment entries, so the variable is set in this process for the child to
    // inherit.
    setenv("PARKFUSE_SERVER_DB", fromEnv.c_str(), 1);
    // Unsets the variable on leaving the test, so that later tests in this process do not inherit
    // it.
    struct Unset {
        ~Unset() { unsetenv("PARKFUSE_SERVER_DB"); }
    } unset;
    int exitCode = -1;
    ServerProcess::Run({"admin", "settings", "--db", fromFlag.string()}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    // Neither file exists beforehand, so which one appears tells which path the command used.
    EXPECT_TRUE(std::filesystem::exists(fromFlag));
    EXPECT_FALSE(std::filesystem::exists(fromEnv));
    ServerProcess::Run({"admin", "settings"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(fromEnv));
}

// A device whose clock is an hour or a day off still learns the server's time.
TEST_F(ServerProcessTest, TimeSyncAnswersADeviceWhoseClockIsOff)
{
    ServerProcess process;
    const int port = process.Start(Args(), mDir / "server.log");
    ASSERT_GT(port, 0);
    GameClient client(port, mApp);
    httplib::Client http("127.0.0.1", port);
    // The target already carries its finished query, so it must go out unchanged.
    http.set_url_encode(false);
    for (int64_t offset : {-86400, -3600, 3600, 86400}) {
        const auto result = http.Get(client.Target("/api/extApi/time", {}, {}, offset).c_str());
        ASSERT_TRUE(result);
        const auto reply = nlohmann::json::parse(result->body, nullptr, false);
        EXPECT_EQ(reply.value("code", -1), 0) << offset;
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch())
                                .count();
        // The tolerance of 5 s is far below the smallest offset of 3600 s, so echoing the device's
        // clock would fail.
        EXPECT_NEAR(std::stoll(reply["data"].value("timestamp", "0")), now, 5) << offset;
        // The same offset is refused on another route, so the leniency belongs to the time route.
        const auto register_ = http.Get(client.Target("/api/extApi/sign/register", {}, {}, offset).c_str());
        ASSERT_TRUE(register_);
        EXPECT_NE(register_->body.find("\"code\":1103"), std::string::npos) << register_->body;
    }
    EXPECT_EQ(process.Terminate(), 0);
}

TEST_F(ServerProcessTest, BadStartArgumentsFailFast)
{
    // Starts at 0 so that the first check fails unless Run stores a failing code.
    int exitCode = 0;
    ServerProcess::Run({"--listen", "nowhere", "--db", (mDir / "x.sqlite3").string()}, &exitCode);
    EXPECT_NE(exitCode, 0);
    ServerProcess::Run({"--db", (mDir / "x.sqlite3").string(), "--seed", (mDir / "missing.json").string()}, &exitCode);
    EXPECT_NE(exitCode, 0);
}

} // namespace
} // namespace parkfuse::test
