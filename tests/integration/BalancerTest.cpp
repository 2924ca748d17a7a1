/*
 * Runs eight client threads that send numbered one-unit changes through HAProxy while the main
 * thread kills and restarts one of two servers. Each thread records under a shared mutex which
 * changes were confirmed and which it gave up on. After the threads are joined, the main thread
 * compares those records with the ledger and balance tables, read directly from PostgreSQL. The
 * fixture brings up the database, then the servers, then the balancer, and takes them down in the
 * reverse order.
 */
#include "GameClient.h"
#include "ServerProcess.h"

#include "engine/net/IdempotencyKey.h"
#include "server/db/PgConnection.h"
#include "server/seed/Seed.h"
#include "support/LiveProcess.h"
#include "support/PostgresInstance.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

// Two parkfuse-server processes on one PostgreSQL database behind HAProxy with the shipped
// configuration. Clients send balance changes through the balancer, each repeated with its
// idempotency key (freshly stamped) until it is answered for sure, as the game does; one
// process is killed in the middle of that and later started again. Every change a client was
// told applied is stored exactly once, nothing else is stored, and once back the restarted
// process gets requests again.

namespace parkfuse::test {
namespace {

using namespace std::chrono_literals;
using testing_support::ReadFile;

constexpr const char* kChange = "/api/extApi/sign/user/data/change";
constexpr const char* kConfig = PARKFUSE_SOURCE_DIR "/packaging/haproxy/parkfuse-server.cfg";
// A reply with this code counts as applied, just like code 0.
constexpr int kReplayed = 1104;
constexpr int kClients = 8;

// A loopback port below the kernel's ephemeral range that can be bound right now.
int QuietPort()
{
    // This value stays in use if the file cannot be opened.
    int low = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low;
    static std::mt19937 random(std::random_device{}());
    for (;;) {
        // With the lower end at 32768 the choice is from 10000 to 31768. The inner max keeps the
        // upper bound above 10000 even when the kernel's range starts very low.
        const int port = std::uniform_int_distribution<int>(10000, std::max(10001, low - 1000))(random);
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        // Binding is the test itself: it fails when another socket holds the port, and the loop
        // then draws a new number.
        const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // The socket has to be closed before returning, or the process meant to use the port could
        // not bind it.
        close(fd);
        if (free) {
            return port;
        }
    }
}

// The shipped configuration with this test's addresses in place of its example ones.
std::string BalancerConfig(int port, const std::vector<int>& servers)
{
    std::istringstream shipped(ReadFile(kConfig));
    std::string config;
    std::string line;
    while (std::getline(shipped, line)) {
        // The keyword is compared without its indentation, and a blank line gives an empty word
        // that matches neither test below.
        const size_t start = line.find_first_not_of(" \t");
        const std::string word = start == std::string::npos ? "" : line.substr(start);
        // The shipped server lines are dropped together with any options on them. The trailing
        // space in the pattern keeps longer keywords that merely begin with "server" in place.
        if (word.rfind("server ", 0) == 0) {
            continue;
        }
        if (word.rfind("bind ", 0) == 0) {
            line = "    bind 127.0.0.1:" + std::to_string(port);
        }
        config += line + "\n";
    }
    for (size_t i = 0; i < servers.size(); ++i) {
        config += "    server parkfuse" + std::to_string(i + 1) + " 127.0.0.1:" + std::to_string(servers[i]) + "\n";
    }
    return config;
}

class BalancerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The shell returns 0 only if it finds the program. A failed assertion in SetUp keeps the
        // test body from running.
        ASSERT_EQ(std::system("command -v haproxy > /dev/null"), 0)
            << "haproxy is not installed (scripts/install-deps.sh test)";
        mApp = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.front();
        mUrl = testing_support::PostgresInstance::Shared().CreateDatabase();
        for (size_t i = 0; i < mServers.size(); ++i) {
            mPorts[i] = QuietPort();
            // Start returns the port in use, so equality shows that the server came up on exactly
            // the address the balancer will be given.
            ASSERT_EQ(StartServer(i, "server" + std::to_string(i) + ".log"), mPorts[i]);
        }
        StartBalancer();
    }

    void TearDown() override
    {
        // The balancer goes first and the servers next, so that their database connections are
        // closed before the drop; PostgreSQL refuses to drop a database that is still in use.
        mBalancer.reset();
        for (auto& server : mServers) {
            server.Terminate();
        }
        testing_support::PostgresInstance::Shared().DropDatabase(mUrl);
    }

    // The port comes from mPorts, so a restarted server returns to the address in the balancer's
    // configuration. A separate log name lets a test search the output of the new process alone.
    int StartServer(size_t i, const std::string& log)
    {
        return mServers[i].Start({"--listen", "127.0.0.1:" + std::to_string(mPorts[i]), "--db", mUrl}, mTemp.Path() / log);
    }

    // HAProxy in the foreground on a port of its own, once it passes requests on.
    void StartBalancer()
    {
        // A new port is drawn in each of up to five attempts, which covers a port taken between
        // the check and HAProxy's own bind. One attempt polls up to 200 times with 50 ms pauses.
        for (int attempt = 0; attempt < 5 && !mBalancer; ++attempt) {
            mBalancerPort = QuietPort();
            const auto config = mTemp.Path() / "haproxy.cfg";
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before HAProxy reads it.
            std::ofstream(config) << BalancerConfig(mBalancerPort, {mPorts.begin(), mPorts.end()});
            // The process belongs to this local pointer until it has answered; an attempt that
            // fails destroys it before the next begins.
            auto balancer = std::make_unique<testing_support::LiveProcess>(
                "/usr/sbin/haproxy", std::vector<std::string>{"-db", "-f", config.string()}, true);
            httplib::Client probe("127.0.0.1", mBalancerPort);
            for (int i = 0; i < 200; ++i) {
                // A 200 through the balancer shows that it listens and also that it reaches a
                // working server.
                if (const auto reply = probe.Get("/healthz"); reply && reply->status == 200) {
                    mBalancer = std::move(balancer);
                    break;
                }
                std::this_thread::sleep_for(50ms);
            }
        }
        ASSERT_TRUE(mBalancer) << "HAProxy did not start";
    }

    testing_support::TempFolder mTemp;
    server::AppInfo mApp;
    std::string mUrl;
    std::array<ServerProcess, 2> mServers;
    // Entry i is the port of mServers[i], kept across a kill and restart.
    std::array<int, 2> mPorts{};
    int mBalancerPort = 0;
    std::unique_ptr<testing_support::LiveProcess> mBalancer;
};

TEST_F(BalancerTest, AKilledProcessLosesNoAcknowledgedChangeAndComesBack)
{
    std::array<std::string, kClients> users;
    // Registration goes through the balancer as well, so an account may be created by one server
    // and used through the other.
    for (auto& user : users) {
        user = GameClient(mBalancerPort, mApp).Register();
        ASSERT_EQ(user.size(), 32u);
    }

    std::atomic<int> acknowledged = 0;
    std::atomic<int> resent = 0;
    std::atomic<bool> stop = false;
    // Guards `told` and `unsettled` while the client threads run.
    std::mutex lock;
    std::map<std::string, std::set<std::string>> told; // user -> sources answered as applied
    std::set<std::string> unsettled;                   // given up unanswered: stored once or not at all
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            GameClient client(mBalancerPort, mApp);
            // Each thread has its own install id because all of them count from 1, and the keys
            // are made from both values.
            const std::string install = net::IdempotencyKey::NewInstallId();
            const std::string& user = users[static_cast<size_t>(c)];
            // `stop` is read only between changes. A change already begun is settled or given up
            // before its thread ends, so nothing is in flight after the joins.
            for (int64_t sequence = 1; !stop; ++sequence) {
                // Client 3's 17th change is "b3-17". The source is unique to one change, which
                // lets the ledger rows be matched to it later.
                const std::string source = "b" + std::to_string(c) + "-" + std::to_string(sequence);
                // The key is made outside the retry loop, so every resend of this change carries
                // the same one. A new key per send would let one change be stored twice.
                const std::string key = net::IdempotencyKey::Make(install, sequence);
                const auto giveUp = std::chrono::steady_clock::now() + 30s;
                bool applied = false;
                while (!applied && std::chrono::steady_clock::now() < giveUp) {
                    const auto reply = client.Get(kChange,
                        {{"dataKey", mApp.currency}, {"value", "1"}, {"source", source}, {"type", "increase"},
                            {std::string(net::IdempotencyKey::kParam), key}},
                        user);
                    // No usable reply becomes -1 and is retried: the change may or may not have
                    // been stored, and only another send can tell.
                    const int code = reply.is_object() ? reply.value("code", -1) : -1;
                    // The second code must count too, since an earlier send may have been stored
                    // although its answer was lost in the kill.
                    applied = code == 0 || code == kReplayed;
                    if (!applied) {
                        ++resent;
                        std::this_thread::sleep_for(20ms);
                    }
                }
                std::lock_guard guard(lock);
                if (!applied) {
                    unsettled.insert(source);
                    // A client that gives up stops for good, so it contributes at most one
                    // unsettled change.
                    return;
                }
                told[user].insert(source);
                ++acknowledged;
            }
        });
    }
    // Polls until the condition holds or the limit passes, then checks it once more for the
    // result.
    auto waitFor = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(10ms);
        }
        return done();
    };

    EXPECT_TRUE(waitFor([&] { return acknowledged >= 200; }, 40s));
    mServers[0].Kill();
    // Read after the kill. Each of the 8 clients has at most one change open, so another 200
    // cannot come from answers already under way.
    const int atKill = acknowledged;
    EXPECT_TRUE(waitFor([&] { return acknowledged >= atKill + 200; }, 40s)) << "the other process did not take over";

    // Started again on its address, it passes the balancer's checks and is sent changes again.
    ASSERT_EQ(StartServer(0, "server0-again.log"), mPorts[0]);
    EXPECT_TRUE(waitFor(
        [&] { return ReadFile(mTemp.Path() / "server0-again.log").find(std::string(kChange) + " code=0") != std::string::npos; },
        40s))
        << "the balancer sent nothing to the restarted process";
    // The threads must be joined before the checks below, which read `told` and `unsettled`
    // without the lock.
    stop = true;
    for (auto& thread : clients) {
        thread.join();
    }

    // What the database holds: each acknowledged change once, nothing else, and every balance
    // the sum of its own changes.
    server::PgConnection database(mUrl);
    std::map<std::string, int> rows;
    {
        // The prefix matches the sources built by the clients and leaves out other ledger entries.
        auto row = database.Prepare("SELECT source, COUNT(*) FROM ledger WHERE source LIKE 'b%' GROUP BY source");
        while (row.Step()) {
            rows[row.Text(0)] = static_cast<int>(row.Int(1));
        }
    }
    // The message is evaluated only on failure, when the set is not empty, so begin() has an
    // element to show.
    EXPECT_TRUE(unsettled.empty()) << unsettled.size() << " changes never answered, " << *unsettled.begin();
    size_t expected = 0;
    for (const auto& source : unsettled) {
        const auto found = rows.find(source);
        EXPECT_TRUE(found == rows.end() || found->second == 1) << source;
        // The comparison adds 1 when the row exists and 0 when it does not, because either outcome
        // is allowed for an unanswered change.
        expected += found != rows.end();
    }
    for (const auto& [user, sources] : told) {
        expected += sources.size();
        for (const auto& source : sources) {
            const auto found = rows.find(source);
            EXPECT_TRUE(found != rows.end() && found->second == 1) << source << " stored not once";
        }
        auto row = database.Prepare("SELECT amount FROM balances WHERE user_id = ?");
        row.Bind(1, user);
        ASSERT_TRUE(row.Step());
        // Amounts are stored in thousandths: 25 confirmed changes of value 1 must give 25000.
        EXPECT_EQ(row.Int(0), static_cast<int64_t>(sources.size()) * 1000) << user;
    }
    // Confirmed sources were each found above, so a larger row count means some stored change is
    // in neither record.
    EXPECT_EQ(rows.size(), expected) << "changes stored that no client was told of";
    std::cout << acknowledged << " changes acknowledged, " << resent << " sends repeated" << std::endl;
}

} // namespace
} // namespace parkfuse::test
