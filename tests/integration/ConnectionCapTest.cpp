#include "RawConnection.h"
#include "ServerProcess.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace parkfuse::test {
namespace {

using namespace std::chrono_literals;

// A keep-alive GET of /healthz on an open connection; true when it was answered 200.
bool Healthy(RawConnection& connection)
{
    if (!connection.Send(RawConnection::Get("/healthz"))) {
        return false;
    }
    const auto reply = connection.Read(3s);
    return reply && reply->status == 200;
}

// Connections that send "G" and then one byte every step, until stopped.
class Trickle {
public:
    Trickle(std::vector<RawConnection>& connections, std::chrono::milliseconds step)
        : mThread([&connections, step, this] {
              const std::string rest = "ET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
              for (size_t i = 0; i < rest.size() && !mStop; ++i) {
                  for (auto& connection : connections) {
                      connection.Send(rest.substr(i, 1));
                  }
                  for (auto waited = 0ms; waited < step && !mStop; waited += 10ms) {
                      std::this_thread::sleep_for(10ms);
                  }
              }
          })
    {
    }
    Trickle(const Trickle&) = delete;
    Trickle& operator=(const Trickle&) = delete;
    ~Trickle()
    {
        mStop = true;
        mThread.join();
    }

private:
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// The connection cap under connections that hold slots without being served: silent ones,
// trickling ones, many from one address. Real clients must keep being served.
class ConnectionCapTest : public testing::Test {
protected:
    int Start(std::vector<std::string> extra)
    {
        std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db", (mTemp.Path() / "server.sqlite3").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        mPort = mProcess.Start(args, mTemp.Path() / "server.log");
        return mPort;
    }

    std::vector<RawConnection> Open(int count, const char* source, bool sendFirstByte)
    {
        std::vector<RawConnection> connections;
        for (int i = 0; i < count; ++i) {
            connections.emplace_back(mPort, source);
            EXPECT_TRUE(connections.back().IsOpen());
            if (sendFirstByte) {
                EXPECT_TRUE(connections.back().Send("G"));
            }
        }
        return connections;
    }

    // New connections, one after another, each with one request; how many were answered.
    int Clients(int count, const char* source = nullptr)
    {
        int answered = 0;
        for (int i = 0; i < count; ++i) {
            RawConnection client(mPort, source);
            answered += Healthy(client) ? 1 : 0;
        }
        return answered;
    }

    testing_support::TempFolder mTemp;
    ServerProcess mProcess;
    int mPort = 0;
};

// A full front whose slots are held by trickling requests makes room by closing them, the
// slowest first, and never a client it has served and that waits for its next request.
TEST_F(ConnectionCapTest, TricklingConnectionsGiveWayToRealClients)
{
    ASSERT_GT(Start({"--max-connections", "60", "--max-connections-per-address", "0", "--request-timeout", "30",
                  "--idle-timeout", "30"}),
        0);
    std::vector<RawConnection> slow = Open(50, nullptr, true);
    Trickle trickle(slow, 400ms);
    std::this_thread::sleep_for(1500ms); // past the grace: they are judged by their pace now
    std::vector<RawConnection> served;
    for (int i = 0; i < 5; ++i) {
        served.emplace_back(mPort);
        ASSERT_TRUE(Healthy(served.back())) << i;
    }
    std::vector<RawConnection> more = Open(5, nullptr, true); // the front is full now

    // New clients that stay connected: each needs a slot that a trickling one gives up.
    for (int i = 0; i < 30; ++i) {
        served.emplace_back(mPort);
        EXPECT_TRUE(Healthy(served.back())) << "new client " << i;
    }
    for (size_t i = 0; i < served.size(); ++i) {
        EXPECT_TRUE(Healthy(served[i])) << "served client " << i << " was closed for room";
    }
    int closed = 0;
    for (auto* group : {&slow, &more}) {
        for (auto& connection : *group) {
            closed += connection.ClosedByPeer(closed == 0 ? 500ms : 20ms) ? 1 : 0;
        }
    }
    EXPECT_GE(closed, 30);
    EXPECT_EQ(mProcess.Terminate(), 0);
}

// A connection that sends nothing is closed at the first-byte deadline, one that has begun
// its request gets the request's own deadline, and a served one its idle time-out.
TEST_F(ConnectionCapTest, SilentConnectionsEndAtTheFirstByteDeadline)
{
    ASSERT_GT(Start({"--first-byte-timeout", "1", "--idle-timeout", "30", "--request-timeout", "30"}), 0);
    RawConnection served(mPort);
    ASSERT_TRUE(Healthy(served));
    std::vector<RawConnection> silent = Open(20, nullptr, false);
    RawConnection begun(mPort);
    ASSERT_TRUE(begun.Send("G"));
    std::this_thread::sleep_for(1500ms);

    int closed = 0;
    for (auto& connection : silent) {
        closed += connection.ClosedByPeer(closed == 0 ? 3s : 100ms) ? 1 : 0;
    }
    EXPECT_EQ(closed, 20);
    ASSERT_TRUE(begun.Send("ET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    const auto reply = begun.Read(3s);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 200);
    EXPECT_TRUE(Healthy(served));
    EXPECT_EQ(mProcess.Terminate(), 0);
}

// One address at its limit makes room among its own connections, newest kept; the other
// addresses' connections are left alone and new clients from them are served.
TEST_F(ConnectionCapTest, OneAddressCannotTakeEveryConnection)
{
    ASSERT_GT(Start({"--max-connections", "40", "--max-connections-per-address", "10", "--first-byte-timeout", "30",
                  "--idle-timeout", "30"}),
        0);
    std::vector<RawConnection> others;
    for (int i = 0; i < 10; ++i) {
        others.emplace_back(mPort, "127.0.0.3");
        ASSERT_TRUE(Healthy(others.back())) << i;
    }
    std::vector<RawConnection> crowd = Open(25, "127.0.0.2", false);
    std::this_thread::sleep_for(300ms);
    int closed = 0;
    for (size_t i = 0; i < crowd.size(); ++i) {
        const bool gone = crowd[i].ClosedByPeer(i < 15 ? 1s : 20ms);
        closed += gone ? 1 : 0;
        if (i >= 15) {
            EXPECT_FALSE(gone) << "connection " << i << " of the crowd";
        }
    }
    EXPECT_EQ(closed, 15);
    EXPECT_EQ(Clients(10, "127.0.0.2"), 10);
    EXPECT_EQ(Clients(20), 20);
    for (size_t i = 0; i < others.size(); ++i) {
        EXPECT_TRUE(Healthy(others[i])) << "other address's client " << i;
    }
    EXPECT_EQ(mProcess.Terminate(), 0);
}

} // namespace
} // namespace parkfuse::test
