/*
 * Starts two server processes on one fresh PostgreSQL database for each test and checks that they
 * act as one server. A test registers an account, builds signed request-targets up front and sends
 * them to either port, often from many threads at once. It then compares the reply codes with the
 * balance read back over HTTP. The processes are given nothing in common but the database URL, so
 * whatever one knows of the other's work has come through there. The last test cuts the database
 * connections instead and follows codes, balance and log through the outage.
 */
#include "GameClient.h"
#include "ServerProcess.h"

#include "server/db/PgConnection.h"
#include "server/seed/Seed.h"
#include "support/PostgresInstance.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace parkfuse::test {
namespace {

using testing_support::PostgresInstance;

constexpr const char* kChange = "/api/extApi/sign/user/data/change";
constexpr const char* kQuery = "/api/extApi/sign/user/data/query";
constexpr const char* kWithdraw = "/api/extApi/h5/withdraw";
// Codes from the JSON body of a reply, not HTTP statuses; 0 there means the request was applied.
constexpr int kReplayed = 1104;
constexpr int kInsufficient = 1301;
constexpr int kUnavailable = 503;

// Several server processes over one PostgreSQL database, as behind a load balancer.
class PostgresServersTest : public testing::Test {
protected:
    void SetUp() override
    {
        const server::Seed seed = server::Seed::Load(PARKFUSE_SERVER_SEED);
        mApp = seed.apps.front();
        mCost = seed.catalogue.products.front().cost;
        mUrl = PostgresInstance::Shared().CreateDatabase();
        for (size_t i = 0; i < mServers.size(); ++i) {
            mPorts[i] = mServers[i].Start({"--listen", "127.0.0.1:0", "--db", mUrl},
                mTemp.Path() / ("server" + std::to_string(i) + ".log"));
            // A failed assertion here keeps the test body from running, while TearDown still runs
            // and drops the database.
            ASSERT_GT(mPorts[i], 0) << testing_support::ReadFile(mTemp.Path() / ("server" + std::to_string(i) + ".log"));
        }
    }

    void TearDown() override
    {
        // The servers go first: PostgreSQL refuses a plain DROP DATABASE while other sessions are
        // connected to it.
        for (auto& server : mServers) {
            server.Terminate();
        }
        PostgresInstance::Shared().DropDatabase(mUrl);
    }

    // Sends a signed request-target as it stands; the reply's code.
    static int Send(int port, const std::string& target)
    {
        httplib::Client client("127.0.0.1", port);
        // The target has to go out exactly as it was signed; a second encoding would turn each %
        // into %25.
        client.set_url_encode(false);
        const auto reply = client.Get(target);
        if (!reply) {
            return -1;
        }
        return nlohmann::json::parse(reply->body, nullptr, false).value("code", -1);
    }

    // Builds the target without sending it. The port plays no part in a path and query, so the
    // result can go to either process. Callers that want separate withdrawals must vary the phone,
    // since the timestamp may repeat.
    std::string Withdrawal(const std::string& user, const std::string& phone) const
    {
        return GameClient(mPorts[0], mApp)
            .Target(kWithdraw, {{"productId", "1"}, {"countryId", "1"}, {"phone", phone}, {"email", "a@b.test"}}, user);
    }

    std::string Credit(const std::string& user, const std::string& value) const
    {
        return GameClient(mPorts[0], mApp)
            .Target(kChange, {{"dataKey", mApp.currency}, {"value", value}, {"source", "Level_1"}, {"type", "increase"}},
                user);
    }

    // Asks the second process unless told otherwise, so that a credit sent to the first is checked
    // from the other side of the shared database.
    double Balance(const std::string& user, size_t server = 1)
    {
        return GameClient(mPorts[server], mApp).Get(kQuery, {{"dataKey", mApp.currency}}, user)["data"].value("value", -1.0);
    }

    // Declared before mServers and so destroyed after it: the log folder outlives the objects that
    // run the servers.
    testing_support::TempFolder mTemp;
    server::AppInfo mApp;
    std::int64_t mCost = 0; // diamonds of the product the withdrawals ask for
    std::string mUrl;
    std::array<ServerProcess, 2> mServers;
    std::array<int, 2> mPorts{};
};

// Sends one identical target to both processes at the same time, first a credit and then a
// withdrawal. Counted once each, mCost + 10000 comes in and mCost goes out, which leaves 10000.
TEST_F(PostgresServersTest, TheSameSignedRequestCountsOnceAcrossProcesses)
{
    const std::string user = GameClient(mPorts[0], mApp).Register();
    ASSERT_EQ(user.size(), 32u);
    const std::string credit = Credit(user, std::to_string(mCost + 10000));
    std::array<int, 2> codes{};
    std::thread other([&] { codes[1] = Send(mPorts[1], credit); });
    codes[0] = Send(mPorts[0], credit);
    // The other thread writes codes[1], so it may be read only after the join.
    other.join();
    // Either process may win the race, so the pair is judged by its smaller and larger code and
    // not by port.
    EXPECT_EQ(std::min(codes[0], codes[1]), 0);
    EXPECT_EQ(std::max(codes[0], codes[1]), kReplayed);
    EXPECT_EQ(Balance(user), static_cast<double>(mCost + 10000));

    const std::string withdrawal = Withdrawal(user, "+15550100");
    std::thread again([&] { codes[1] = Send(mPorts[1], withdrawal); });
    codes[0] = Send(mPorts[0], withdrawal);
    again.join();
    EXPECT_EQ(std::min(codes[0], codes[1]), 0);
    EXPECT_EQ(std::max(codes[0], codes[1]), kReplayed);
    EXPECT_EQ(Balance(user), 10000);

    // The operator's commands see the same database.
    int exitCode = -1;
    const std::string listing = ServerProcess::Run({"admin", "accounts", "--db", mUrl}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(listing.find(user + " app=" + mApp.appKey), std::string::npos) << listing;
    EXPECT_NE(listing.find("pending=1"), std::string::npos) << listing;
    ServerProcess::Run({"admin", "migrate", "--db", mUrl}, &exitCode);
    EXPECT_EQ(exitCode, 0);
}

// One idempotency key, stamped differently each time (so every copy has its own signature), sent
// to both processes at once: applied once, every other copy answered as already applied.
TEST_F(PostgresServersTest, TheSameKeyCountsOnceAcrossProcessesHoweverItIsStamped)
{
    const std::string user = GameClient(mPorts[0], mApp).Register();
    std::vector<std::string> targets;
    for (int i = 0; i < 20; ++i) {
        // The offset i * 10 - 100 runs from -100 to 90 seconds, which gives the 20 targets
        // different timestamps while user, value and key stay the same.
        targets.push_back(GameClient(mPorts[0], mApp)
                              .Target(kChange,
                                  {{"dataKey", mApp.currency}, {"value", "500"}, {"source", "Add_Upgrade_3"},
                                      {"type", "increase"}, {"idempotencyKey", "0123456789abcdef0123456789abcdef-3"}},
                                  user, i * 10 - 100));
    }
    std::atomic<int> applied = 0;
    std::atomic<int> replayed = 0;
    std::vector<std::thread> senders;
    for (int i = 0; i < 20; ++i) {
        // i is captured by value because the loop moves on while the thread runs. Even copies go
        // to the first process, odd ones to the second.
        senders.emplace_back([&, i] {
            const int code = Send(mPorts[static_cast<size_t>(i % 2)], targets[static_cast<size_t>(i)]);
            applied += code == 0;
            replayed += code == kReplayed;
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    // 1 + 19 accounts for all 20 copies, so none got another code or went unanswered.
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(replayed, 19);
    // Both processes must report 500; a key applied twice would show 1000.
    EXPECT_EQ(Balance(user, 0), 500);
    EXPECT_EQ(Balance(user, 1), 500);
}

TEST_F(PostgresServersTest, ConcurrentWithdrawalsOnTwoProcessesNeverOverdraw)
{
    const std::string user = GameClient(mPorts[0], mApp).Register();
    ASSERT_EQ(Send(mPorts[0], Credit(user, std::to_string(10 * mCost))), 0); // ten withdrawals
    std::vector<std::string> targets;
    for (int i = 0; i < 60; ++i) {
        // The phones run from +1555100000 to +1555100059, so no target is a replay of another and
        // each withdrawal competes for the balance on its own.
        targets.push_back(Withdrawal(user, "+1555" + std::to_string(100000 + i)));
    }
    std::atomic<int> charged = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> senders;
    for (int i = 0; i < 60; ++i) {
        senders.emplace_back([&, i] {
            const int code = Send(mPorts[static_cast<size_t>(i % 2)], targets[static_cast<size_t>(i)]);
            if (code == 0) {
                ++charged;
            } else if (code == kInsufficient) {
                ++refused;
            }
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    // The credit covers ten withdrawals, so 10 charged and 50 refused make up all 60 whatever the
    // order of arrival. A check and a charge that were not atomic across processes could let an
    // eleventh through.
    EXPECT_EQ(charged, 10);
    EXPECT_EQ(refused, 50);
    EXPECT_EQ(Balance(user), 0);
    int exitCode = -1;
    EXPECT_NE(ServerProcess::Run({"admin", "accounts", "--db", mUrl}, &exitCode).find("pending=10"), std::string::npos);
}

// The database drops every connection of the servers (a restart, a fail-over): requests in
// that moment get a clear code, nothing half-done, and the servers carry on by themselves.
TEST_F(PostgresServersTest, LostConnectionsAnswerUnavailableAndRecover)
{
    const std::string user = GameClient(mPorts[0], mApp).Register();
    ASSERT_EQ(Send(mPorts[0], Credit(user, "100")), 0);
    {
        // The scope ends this session before the requests start. Its own pid is left out of the
        // kill, or the statement would cut itself off.
        server::PgConnection admin(mUrl);
        admin.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                   " WHERE datname = current_database() AND pid <> pg_backend_pid()");
    }
    int unavailable = 0;
    int served = 0;
    int credited = 100;
    // Ends after three successes or 40 tries; at 50 ms per refusal the server gets about two
    // seconds to reconnect. The value 1 + i changes each time, so tries within one second still
    // differ.
    for (int i = 0; i < 40 && served < 3; ++i) {
        const int code = Send(mPorts[0], Credit(user, std::to_string(1 + i)));
        EXPECT_TRUE(code == 0 || code == kUnavailable) << code;
        if (code == 0) {
            ++served;
            // Only confirmed credits count. If i = 0 is refused and 1, 2 and 3 pass, the balance
            // must be 100 + 2 + 3 + 4 = 109; a refused credit that was stored after all would
            // raise it.
            credited += 1 + i;
        } else {
            ++unavailable;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_EQ(served, 3);
    EXPECT_GE(unavailable, 1);
    EXPECT_EQ(Balance(user, 0), credited);

    // One line when the outage began and one when it ended, not one per refused request.
    EXPECT_EQ(mServers[0].Terminate(), 0);
    // Read only after the server has ended, so that no line is still to be written.
    const std::string log = testing_support::ReadFile(mTemp.Path() / "server0.log");
    auto count = [&log](const std::string& text) {
        int found = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    EXPECT_EQ(count("database unavailable"), 1) << log;
    EXPECT_EQ(count("database reachable again after"), 1) << log;
    EXPECT_EQ(count(" error "), 1) << log;
    EXPECT_NE(log.find(" attempts failed meanwhile"), std::string::npos) << log;
}

} // namespace
} // namespace parkfuse::test
