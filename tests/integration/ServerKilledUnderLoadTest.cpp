/*
 * Puts steady load on a server over SQLite and checks the database file after each kill and
 * restart. Every client thread tags its requests uniquely and files each answered tag in Outcomes
 * as confirmed or refused. The main thread kills the server, copies those sets, restarts it and
 * compares the copies with a Snapshot read straight from the file. A request without an answer
 * lands in neither set, since it may or may not have been stored. The load goes on during all of
 * this, so the order of copy and read matters.
 */
#include "ServerProcess.h"

#include "engine/net/SignedQuery.h"
#include "server/seed/Seed.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

// 64 clients move balances and cash out while the real server is killed (SIGKILL) at random
// moments and restarted on the same database. After every restart: no balance below zero, each
// balance the sum of its ledger, every change answered with code 0 stored exactly once, nothing
// refused stored at all. PARKFUSE_SERVER_KILLS=N kills N times instead of the suite's few.

namespace parkfuse::test {
namespace {

constexpr int kClients = 64;

// An unset, non-numeric, zero or negative value gives the default of 20.
int Kills()
{
    const char* text = std::getenv("PARKFUSE_SERVER_KILLS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 20;
}

// What the clients were told: by the unique source (changes) or e-mail (cash-outs) of each request.
struct Outcomes {
    // Guards both sets, which the client threads fill while the main thread copies them.
    std::mutex lock;
    std::set<std::string> confirmed;  // answered code 0
    std::set<std::string> refused;    // answered another code
};

// The database as it stands: balances, ledger sums and the tags of what it holds, in one read.
struct Snapshot {
    std::map<std::string, long long> balances;  // user -> amount
    std::map<std::string, long long> ledger;    // user -> sum of deltas
    std::map<std::string, int> tags;            // change source or cash-out e-mail -> rows
    // Counts single rows below zero, which a sum per user could hide.
    long long negative = 0;
};

Snapshot Read(const std::string& file)
{
    Snapshot s;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The restarted server is already under load, so the reader waits up to 5 seconds for a lock
    // instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    const auto each = [db](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        int rc = 0;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    };
    const auto text = [](sqlite3_stmt* st, int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
    // One transaction around all the reads: SQLite keeps showing the state of the first SELECT, so
    // balances and ledger belong to the same moment even while clients write.
    each("BEGIN", [](sqlite3_stmt*) {});
    each("SELECT user_id, amount FROM balances", [&](sqlite3_stmt* st) {
        // Adds up in case a user has several rows, to match the ledger sum, which also runs over
        // all rows of the user.
        s.balances[text(st, 0)] += sqlite3_column_int64(st, 1);
        if (sqlite3_column_int64(st, 1) < 0)
            ++s.negative;
    });
    each("SELECT user_id, SUM(delta) FROM ledger GROUP BY user_id",
         [&](sqlite3_stmt* st) { s.ledger[text(st, 0)] = sqlite3_column_int64(st, 1); });
    // Takes just the sources that start like the clients' tags, such as "q3_17". Cash-outs are
    // found by their e-mail in the next query instead.
    each("SELECT source FROM ledger WHERE source LIKE 'q%'", [&](sqlite3_stmt* st) { ++s.tags[text(st, 0)]; });
    each("SELECT email FROM withdrawals", [&](sqlite3_stmt* st) { ++s.tags[text(st, 0)]; });
    each("COMMIT", [](sqlite3_stmt*) {});
    sqlite3_close(db);
    return s;
}

// Holds references to the app and the port, which must outlive it. Each thread makes its own,
// because Get stores the last user id without a lock.
class Client {
public:
    Client(const server::AppInfo& app, const std::atomic<int>& port) : mApp(app), mPort(port) {}

    // The reply's code; -1 without a reply.
    int Get(const std::string& path, const net::QueryParams& params, const std::string& userId = {}) const
    {
        // The port is read afresh for each request, since a restarted server listens on another
        // one.
        httplib::Client http("127.0.0.1", mPort.load());
        http.set_url_encode(false);
        // Short limits keep a thread from hanging on a killed server; it gives up and tries the
        // next request.
        http.set_connection_timeout(1);
        http.set_read_timeout(3);
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch()).count();
        net::QueryParams all{{"timestamp", std::to_string(now)}, {"appKey", mApp.appKey}};
        if (!userId.empty())
            all.emplace_back("userId", userId);
        all.insert(all.end(), params.begin(), params.end());
        const auto result = http.Get((path + "?" + net::SignedQuery::Build(all, mApp.secret)).c_str());
        // A status other than 200 counts as no answer, so the request ends up neither confirmed
        // nor refused.
        if (!result || result->status != 200)
            return -1;
        const auto reply = nlohmann::json::parse(result->body, nullptr, false);
        if (reply.is_object() && reply.contains("data") && reply["data"].is_object() && reply["data"].contains("userId"))
            mLastUser = reply["data"]["userId"].get<std::string>();
        return reply.is_object() ? reply.value("code", -1) : -1;
    }
    const std::string& LastUser() const { return mLastUser; }

private:
    const server::AppInfo& mApp;
    const std::atomic<int>& mPort;
    mutable std::string mLastUser;
};

} // namespace

TEST(ServerKilledUnderLoadTest, BalancesLedgerAndAnsweredChangesSurviveEveryKill)
{
    testing_support::TempFolder dir;
    const std::string db = (dir / "server.sqlite3").string();
    const server::Seed seed = server::Seed::Load(PARKFUSE_SERVER_SEED);
    // For a cost of 1000 this is 600: one increase never pays for the product, two may.
    const server::AppInfo app = seed.apps.front();
    // Increases up to three fifths of the product's cost, so that some withdrawals pass and some do not.
    const auto most = static_cast<unsigned long>(seed.catalogue.products.front().cost * 3 / 5);
    const std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db", db};

    ServerProcess server;
    // Atomic because the clients read it while the main thread stores the new port after a
    // restart.
    std::atomic<int> port{server.Start(args, dir / "server.log")};
    ASSERT_GT(port.load(), 0);
    std::vector<std::string> users;
    for (int i = 0; i < kClients; ++i) {
        Client client(app, port);
        ASSERT_EQ(client.Get("/api/extApi/sign/register", {}), 0);
        users.push_back(client.LastUser());
    }

    Outcomes outcomes;
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // A fixed seed per client repeats its sequence of random numbers from run to run; the
            // timing of kills and replies still varies.
            std::mt19937 random(static_cast<unsigned>(c) + 1);
            const Client client(app, port);
            for (int n = 0; !stop; ++n) {
                // n grows even when no answer came, so a tag is never sent twice and a second row
                // for it can only come from the server. Client 3 in its round 17 uses "q3_17".
                const std::string tag = "q" + std::to_string(c) + "_" + std::to_string(n);
                const int roll = static_cast<int>(random() % 100);
                int code = -1;
                std::string key = tag;
                // Of 100 rolls, 0 to 54 increase, 55 to 84 decrease and 85 to 99 cash out.
                if (roll < 85) {
                    const bool up = roll < 55;
                    code = client.Get("/api/extApi/sign/user/data/change",
                        {{"dataKey", app.currency}, {"value", std::to_string(1 + random() % most)},
                         {"source", tag}, {"type", up ? "increase" : "decrease"}},
                        users[static_cast<std::size_t>(c)]);
                } else {
                    key = tag + "@cash.test";
                    code = client.Get("/api/extApi/h5/withdraw",
                        {{"productId", "1"}, {"countryId", "1"}, {"phone", "+15550100"}, {"email", key}},
                        users[static_cast<std::size_t>(c)]);
                }
                if (code >= 0) {
                    const std::lock_guard<std::mutex> hold(outcomes.lock);
                    (code == 0 ? outcomes.confirmed : outcomes.refused).insert(key);
                }
                // A pause while the server is down, so that 64 threads do not spin on refused
                // connections.
                if (code < 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });

    std::mt19937 random(7);
    const int kills = Kills();
    std::size_t confirmedSoFar = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + random() % 300));
        server.Kill();
        std::set<std::string> confirmed;
        std::set<std::string> refused;
        {
            // Copied before the database is read. A change confirmed after that read would be
            // missing from the snapshot and look lost.
            const std::lock_guard<std::mutex> hold(outcomes.lock);
            confirmed = outcomes.confirmed;
            refused = outcomes.refused;
        }
        port = server.Start(args, dir / ("server" + std::to_string(k) + ".log"));
        ASSERT_GT(port.load(), 0) << "the server comes back on its database";

        const Snapshot now = Read(db);
        EXPECT_EQ(now.negative, 0);
        // A user without ledger rows must have a balance of 0.
        for (const auto& [user, amount] : now.balances)
            EXPECT_EQ(amount, now.ledger.count(user) ? now.ledger.at(user) : 0) << user;
        int missing = 0;
        for (const auto& tag : confirmed)
            missing += now.tags.count(tag) == 0 ? 1 : 0;
        EXPECT_EQ(missing, 0) << "answered code 0, then lost";
        for (const auto& [tag, rows] : now.tags) {
            // Covers unanswered requests too: one cut off by the kill may be stored, but not
            // twice.
            EXPECT_EQ(rows, 1) << tag;
            EXPECT_EQ(refused.count(tag), 0u) << tag << " was refused, yet stored";
        }
        // The confirmed set only grows, so the last copy holds the total up to the last kill.
        confirmedSoFar = confirmed.size();
    }
    stop = true;
    // The threads use locals of this test by reference, so they must end before it does.
    for (auto& t : clients)
        t.join();
    // Over 20 kills this asks for more than 400 confirmed requests; with hardly any traffic the
    // checks above would pass without proving much.
    EXPECT_GT(confirmedSoFar, static_cast<std::size_t>(kills * 20)) << "the load reached the server";
    {
        const std::lock_guard<std::mutex> hold(outcomes.lock);
        EXPECT_FALSE(outcomes.refused.empty()) << "some changes went below zero and were refused";
        EXPECT_TRUE(std::any_of(outcomes.confirmed.begin(), outcomes.confirmed.end(),
                                [](const std::string& tag) { return tag.ends_with("@cash.test"); }))
            << "some cash-outs went through";
    }
}

} // namespace parkfuse::test
