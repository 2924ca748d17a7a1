/*
 * Checks how a server behaves when its database cannot be reached at start. A gate on a loopback
 * port stands between the two: it refuses connections until a test opens it, then relays bytes to
 * the real database. Since ServerProcess::Start blocks until the server is ready or has failed,
 * the tests run it on a second thread and watch an atomic port from the first. That thread must be
 * joined before the server, gate and port of the test go out of scope.
 */
#include "GameClient.h"
#include "ServerProcess.h"

#include "server/seed/Seed.h"
#include "support/PostgresInstance.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace parkfuse::test {
namespace {

using namespace std::chrono_literals;
using testing_support::PostgresInstance;
using testing_support::ReadFile;

// Returns a connected socket that the caller must close, or -1 with nothing left open.
int ConnectTo(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A loopback port in front of the real database that refuses connections, as a database
// still starting does, until it is opened; then it passes bytes both ways.
class DatabaseGate {
public:
    explicit DatabaseGate(int databasePort) : mDatabasePort(databasePort)
    {
        // Bound but not listening: connections to it are refused, and the port stays ours.
        mListener = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the kernel pick a free port, and getsockname then writes the chosen one back
        // into address. If either call fails, mPort stays 0, which the tests check for.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
            && getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            mPort = ntohs(address.sin_port);
        }
    }
    DatabaseGate(const DatabaseGate&) = delete;
    DatabaseGate& operator=(const DatabaseGate&) = delete;
    ~DatabaseGate()
    {
        // The order matters: the accepting thread adds to mPumps, so it has to be finished before
        // the pumps are walked and joined, and the listener is closed once no thread polls it. A
        // gate that was never opened has no thread to join.
        mStop = true;
        if (mAccepting.joinable()) {
            mAccepting.join();
        }
        for (auto& pump : mPumps) {
            pump.join();
        }
        close(mListener);
    }

    int Port() const { return mPort; }

    // To be called at most once, since assigning to a std::thread that is still joinable ends the
    // program. From listen on, the kernel completes connections to the port.
    void Open()
    {
        listen(mListener, 16);
        mAccepting = std::thread([this] {
            while (!mStop) {
                pollfd waiting{mListener, POLLIN, 0};
                // A wait of 20 ms at most lets the loop notice mStop soon after the destructor
                // sets it.
                if (poll(&waiting, 1, 20) <= 0) {
                    continue;
                }
                const int client = accept(mListener, nullptr, nullptr);
                const int database = ConnectTo(mDatabasePort);
                if (client >= 0 && database >= 0) {
                    mPumps.emplace_back([this, client, database] { Pump(client, database); });
                } else {
                    close(client);
                    close(database);
                }
            }
        });
    }

private:
    // Owns both sockets and closes them at the end. Data read from one side goes to the other,
    // fds[1 - i]; when either side closes or fails, the pair is dropped as a whole.
    void Pump(int a, int b)
    {
        pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        char buffer[16384];
        while (!mStop) {
            if (poll(fds, 2, 20) <= 0) {
                continue;
            }
            bool ended = false;
            for (int i = 0; i < 2 && !ended; ++i) {
                // A hang-up or error goes to recv as well, which reports it as 0 or -1 and so ends
                // the relay.
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                    continue;
                }
                const ssize_t got = recv(fds[i].fd, buffer, sizeof(buffer), 0);
                ended = got <= 0 || send(fds[1 - i].fd, buffer, static_cast<size_t>(got), MSG_NOSIGNAL) != got;
            }
            if (ended) {
                break;
            }
        }
        close(a);
        close(b);
    }

    int mDatabasePort;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mAccepting;
    std::vector<std::thread> mPumps; // touched by the accepting thread only, until it ends
};

int PortOf(const std::string& url)
{
    const size_t colon = url.rfind(':');
    return std::atoi(url.c_str() + colon + 1);
}

// Swaps the port and keeps the rest: "...:5432/db" with 6000 becomes "...:6000/db". The slash is
// searched from the colon on, past the two after the scheme.
std::string Through(const std::string& url, int port)
{
    const size_t colon = url.rfind(':');
    return url.substr(0, colon + 1) + std::to_string(port) + url.substr(url.find('/', colon));
}

// A server started while its database is still coming up waits for it with growing pauses
// and then serves; one told to stop meanwhile stops cleanly at once.
class PostgresStartupTest : public testing::Test {
protected:
    void SetUp() override { mUrl = PostgresInstance::Shared().CreateDatabase(); }
    void TearDown() override { PostgresInstance::Shared().DropDatabase(mUrl); }

    // Starts server in the background on the database behind gate; port holds -1 until
    // its Start has returned (the port, or 0 when it never became ready).
    std::thread StartBehind(ServerProcess& server, const DatabaseGate& gate, const std::string& log, std::atomic<int>& port)
    {
        // server and port are captured by reference and must outlive the thread. The URL is built
        // on the calling thread before the new one starts, so gate is not used in the background.
        return std::thread([&server, &port, this, log, db = Through(mUrl, gate.Port())] {
            port = server.Start({"--listen", "127.0.0.1:0", "--db", db, "--db-wait", "60"}, mTemp.Path() / log);
        });
    }

    testing_support::TempFolder mTemp;
    std::string mUrl;
};

TEST_F(PostgresStartupTest, TheServerWaitsForADatabaseThatIsComingUp)
{
    DatabaseGate gate(PortOf(mUrl));
    ASSERT_GT(gate.Port(), 0);
    ServerProcess server;
    std::atomic<int> port = -1;
    std::thread starting = StartBehind(server, gate, "server.log", port);
    std::this_thread::sleep_for(1500ms);
    // Not an ASSERT: leaving the test here would destroy a thread not yet joined, which ends the
    // program.
    EXPECT_EQ(port, -1) << "ready before its database";
    gate.Open();
    starting.join();
    ASSERT_GT(port, 0) << ReadFile(mTemp.Path() / "server.log");

    const auto app = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.front();
    EXPECT_EQ(GameClient(port, app).Register().size(), 32u);
    EXPECT_EQ(server.Terminate(), 0);
    const std::string log = ReadFile(mTemp.Path() / "server.log");
    EXPECT_NE(log.find("waiting up to 60 s for the database"), std::string::npos) << log;
    EXPECT_NE(log.find("database reachable after"), std::string::npos) << log;
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

TEST_F(PostgresStartupTest, AServerStillWaitingStopsCleanlyAndOneThatGivesUpFails)
{
    DatabaseGate gate(PortOf(mUrl)); // never opened
    ServerProcess waiting;
    std::atomic<int> port = -1;
    std::thread starting = StartBehind(waiting, gate, "waiting.log", port);
    // Gives the process time to reach its wait for the database before it is told to stop.
    std::this_thread::sleep_for(700ms);
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(waiting.Terminate(3000), 0);
    // The limit lies far below the 60 s of --db-wait, so a server that merely sat out its wait
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2500ms);
    starting.join();
    EXPECT_EQ(port, 0);

    ServerProcess impatient;
    // Start gives 0 in both cases, for a server stopped while waiting and for one that gave up;
    // the exit code tells them apart, 0 for the first and non-zero for this one.
    EXPECT_EQ(impatient.Start({"--listen", "127.0.0.1:0", "--db", Through(mUrl, gate.Port()), "--db-wait", "0.5"},
                  mTemp.Path() / "impatient.log"),
        0);
    EXPECT_NE(impatient.Terminate(), 0);
    EXPECT_NE(ReadFile(mTemp.Path() / "impatient.log").find("cannot connect to PostgreSQL"), std::string::npos);
}

} // namespace
} // namespace parkfuse::test
