/*
 * Checks from outside that the server keeps its limits under load: through its replies, the
 * connections it closes, its resident memory, its log text and the size of its database's
 * write-ahead log. Start has to come first in a test, because it sets the port that the clients
 * and ChangeTarget use. GameClient builds the signed targets, while RawConnection sends chosen
 * bytes, which lets a test split, pipeline or malform requests. Every test ends by expecting 0
 * from Terminate, so the server must still shut down in order after the load.
 */
#include "GameClient.h"
#include "RawConnection.h"
#include "ServerProcess.h"

#include "server/db/Database.h"
#include "server/seed/Seed.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

namespace parkfuse::test {
namespace {

using namespace std::chrono_literals;
using testing_support::ReadFile;

constexpr const char* kChange = "/api/extApi/sign/user/data/change";

// Resident memory of a process in KiB.
long ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The line looks like "VmRSS:   5120 kB": dropping the six characters of the label leaves
        // a number that stol reads past the spaces, stopping at the unit.
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    // Reached when the process is gone or its status has no such line.
    return -1;
}

// The real server under traffic that a hostile or merely busy world sends: slow and idle
// connections, floods of header fields, pipelined requests, garbage, sustained writes.
class ServerUnderLoadTest : public testing::Test {
protected:
    void SetUp() override { mApp = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.front(); }

    // Returns 0 when the server did not come up, so each test asserts a positive port before going
    // on.
    int Start(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db", Db()};
        args.insert(args.end(), extra.begin(), extra.end());
        mPort = mProcess.Start(args, mTemp / "server.log");
        return mPort;
    }

    std::string Db() const { return (mTemp / "server.sqlite3").string(); }

    // Builds the signed target without sending it, so a test can join several into one write or
    // send the same bytes twice.
    std::string ChangeTarget(const std::string& user, int value, const std::string& source) const
    {
        return GameClient(mPort, mApp)
            .Target(kChange, {{"dataKey", mApp.currency}, {"value", std::to_string(value)}, {"source", source},
                                 {"type", "increase"}},
                user);
    }

    testing_support::TempFolder mTemp;
    server::AppInfo mApp;
    // Declared after mTemp and so destroyed before it: a server left running by a failed assertion
    // is killed before the folder object goes.
    ServerProcess mProcess;
    int mPort = 0;
};

// Connections that send their request a byte at a time hold no thread: a normal client is
// answered at once all the while, and each slow one is closed at the request deadline.
TEST_F(ServerUnderLoadTest, SlowClientsHoldNothingAndAreCutAtTheDeadline)
{
    // The rest of each slow request is 33 bytes at 200 ms apiece, about 6.6 s, so none can be
    // complete by the 1.5 s deadline.
    ASSERT_GT(Start({"--request-timeout", "1.5"}), 0);
    std::vector<RawConnection> slow;
    for (int i = 0; i < 200; ++i) {
        slow.emplace_back(mPort);
        ASSERT_TRUE(slow.back().Send("G"));
    }
    std::atomic<bool> done = false;
    // The vector is full before this thread starts, so it never grows while the thread walks it.
    std::thread trickle([&] {
        const std::string rest = "ET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
        for (size_t i = 0; i < rest.size() && !done; ++i) {
            for (auto& connection : slow) {
                // The result is ignored because sending fails once the server has cut the
                // connection.
                connection.Send(rest.substr(i, 1));
            }
            std::this_thread::sleep_for(200ms);
        }
    });

    GameClient client(mPort, mApp);
    // One second is shorter than the request deadline, so the normal clients are measured beside
    // slow ones still waiting.
    const auto until = std::chrono::steady_clock::now() + 1s;
    int answered = 0;
    while (std::chrono::steady_clock::now() < until) {
        RawConnection normal(mPort);
        ASSERT_TRUE(normal.Send(RawConnection::Get(client.Target("/api/extApi/time"))));
        const auto reply = normal.Read(1s);
        ASSERT_TRUE(reply.has_value()) << "after " << answered << " answers";
        EXPECT_NE(reply->body.find("\"code\":0"), std::string::npos) << reply->body;
        ++answered;
    }
    EXPECT_GT(answered, 5);

    int closed = 0;
    for (auto& connection : slow) {
        // The first wait is long enough to cover what is left of the deadline. Once one connection
        // is found closed, the others, opened at about the same time, are due as well and get only
        // 50 ms each.
        closed += connection.ClosedByPeer(closed == 0 ? 2500ms : 50ms) ? 1 : 0;
    }
    // Set only after the count, so bytes keep trickling in meanwhile and the test shows that they
    // do not extend the deadline.
    done = true;
    trickle.join();
    EXPECT_EQ(closed, 200);
    EXPECT_EQ(mProcess.Terminate(), 0);
}

// Past the connection cap, idle connections make room for new ones, longest idle first.
TEST_F(ServerUnderLoadTest, IdleConnectionsMakeRoomAtTheCap)
{
    // Both timeouts are far longer than the test, so a connection closed here was closed because
    // of the cap.
    ASSERT_GT(Start({"--max-connections", "40", "--idle-timeout", "60", "--first-byte-timeout", "60"}), 0);
    std::vector<RawConnection> idle;
    for (int i = 0; i < 100; ++i) {
        idle.emplace_back(mPort);
    }
    GameClient client(mPort, mApp);
    for (int i = 0; i < 5; ++i) {
        RawConnection normal(mPort);
        ASSERT_TRUE(normal.Send(RawConnection::Get("/healthz")));
        const auto reply = normal.Read(2s);
        ASSERT_TRUE(reply.has_value()) << i;
        EXPECT_EQ(reply->status, 200);
    }
    // With 100 idle connections and a cap of 40, at least 60 must have gone. The normal
    // connections above may have pushed out a few more, so the count is only a lower bound.
    int closed = 0;
    for (auto& connection : idle) {
        closed += connection.ClosedByPeer(10ms) ? 1 : 0;
    }
    // The first ones idled longest; the last ones still fit.
    EXPECT_GE(closed, 60);
    EXPECT_TRUE(idle.front().ClosedByPeer(10ms));
    EXPECT_FALSE(idle.back().ClosedByPeer(10ms));
    EXPECT_EQ(mProcess.Terminate(), 0);
}

// Endless header fields are refused once the head passes its limit, and the server's memory
// stays where it was; too many fields in a small head are refused too.
TEST_F(ServerUnderLoadTest, HeaderFloodIsRefusedAndLeavesMemoryAlone)
{
    ASSERT_GT(Start(), 0);
    {
        // One request is served before the first measurement, so memory taken on first use is not
        // counted as growth.
        RawConnection warm(mPort);
        warm.Send(RawConnection::Get("/healthz"));
        ASSERT_TRUE(warm.Read(2s).has_value());
    }
    const long before = ResidentKiB(mProcess.Pid());
    std::string fields;
    for (int i = 0; i < 20000; ++i) {
        // Each field takes 8 bytes, so one round sends 160,000 bytes and ten rounds 1.6 million
        // per connection.
        fields += "X-" + std::to_string(i % 10) + ": y\r\n";
    }
    std::vector<std::thread> flooders;
    std::atomic<int> refused = 0;
    for (int t = 0; t < 16; ++t) {
        flooders.emplace_back([&] {
            RawConnection flood(mPort);
            flood.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n");
            // The body is empty because sending is part of the condition: the loop ends as soon as
            // the server stops taking bytes. The blank line that would end the head is never sent.
            for (int round = 0; round < 10 && flood.Send(fields); ++round) {
            }
            const auto reply = flood.Read(2s);
            // A missing reply counts as refused too, because closing a connection with unread
            // input can reset it and lose the 431 on the way.
            if (!reply || reply->status == 431) {
                ++refused;
            }
        });
    }
    for (auto& flooder : flooders) {
        flooder.join();
    }
    EXPECT_EQ(refused, 16);
    const long after = ResidentKiB(mProcess.Pid());
    EXPECT_LT(after - before, 32 * 1024) << before << " KiB before, " << after << " KiB after";

    RawConnection many(mPort);
    std::string head = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
    // With Host this makes 101 fields in little more than 600 bytes, so it is their number that is
    // refused and not the size of the head.
    for (int i = 0; i < 100; ++i) {
        head += "A: b\r\n";
    }
    ASSERT_TRUE(many.Send(head + "\r\n"));
    const auto reply = many.Read(2s);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 431);
    EXPECT_NE(reply->body.find("\"code\":1002"), std::string::npos) << reply->body;

    // A new connection shows that the server still serves others after the refusals.
    RawConnection after2(mPort);
    after2.Send(RawConnection::Get("/healthz"));
    const auto health = after2.Read(2s);
    ASSERT_TRUE(health.has_value());
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(mProcess.Terminate(), 0);
}

// Ten signed changes written at once on one connection: ten replies, in order, each change
// applied once; the same ten again are all replays.
TEST_F(ServerUnderLoadTest, PipelinedChangesAreAnsweredInOrderAndAppliedOnce)
{
    ASSERT_GT(Start(), 0);
    const std::string user = GameClient(mPort, mApp).Register();
    ASSERT_FALSE(user.empty());
    std::string batch;
    for (int i = 1; i <= 10; ++i) {
        // Each change has its own value and source, so the running total tells which changes have
        // been applied.
        batch += RawConnection::Get(ChangeTarget(user, i, "Pipelined_" + std::to_string(i)));
    }
    RawConnection connection(mPort);
    ASSERT_TRUE(connection.Send(batch));
    int total = 0;
    for (int i = 1; i <= 10; ++i) {
        const auto reply = connection.Read(5s);
        ASSERT_TRUE(reply.has_value()) << "reply " << i;
        const auto body = nlohmann::json::parse(reply->body, nullptr, false);
        total += i;
        EXPECT_EQ(body.value("code", -1), 0) << reply->body;
        // The totals run 1, 3, 6 and so on up to 55. A reply out of order, or a change lost or
        // applied twice, would break the sequence.
        EXPECT_EQ(body["data"].value("value", -1.0), total) << "reply " << i << " out of order";
    }
    // The bytes are identical, signatures included, so each request must be recognised as already
    // used.
    ASSERT_TRUE(connection.Send(batch));
    for (int i = 1; i <= 10; ++i) {
        const auto reply = connection.Read(5s);
        ASSERT_TRUE(reply.has_value()) << "replayed reply " << i;
        EXPECT_NE(reply->body.find("\"code\":1104"), std::string::npos) << reply->body;
    }
    const auto balance =
        GameClient(mPort, mApp).Get("/api/extApi/sign/user/data/query", {{"dataKey", mApp.currency}}, user);
    // Still 55, where applying the replays would have made it 110.
    EXPECT_EQ(balance["data"].value("value", -1.0), 55);
    EXPECT_EQ(mProcess.Terminate(), 0);
}

// Garbage, escape sequences, unsigned and pipelined signed queries with personal data: the
// log holds cleaned paths and codes, never a byte of the queries.
TEST_F(ServerUnderLoadTest, LogHoldsNoQueryTextAfterGarbageAndPipelinedInput)
{
    ASSERT_GT(Start(), 0);
    GameClient client(mPort, mApp);
    const std::string user = client.Register();
    const std::string phone = "15550100777";
    const std::string email = "leaky.person@mail.test";
    const std::vector<std::string> garbage{
        "\x1b[31mEVIL\x1b[0m /x HTTP/1.1\r\n\r\n",
        std::string("\x00\x01\x02\xff\xfe phone=") + phone + "\r\n\r\n",
        "GET /api/extApi/h5/withdraw?phone=" + phone + "&email=" + email + " HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /api/extApi/h5/withdraw&phone=" + phone + " HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /\x1b]0;title\x07" + email + " HTTP/1.1\r\nHost: x\r\n\r\n",
        "POST /api/extApi/time?email=" + email + " HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc",
        "GET /" + phone + "/" + email + " HTTP/1.1\r\nHost: x\r\n\r\n",
        "POST /" + phone + "/" + email + " HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc",
    };
    // Each piece gets its own connection, since the server may close one after malformed input.
    // The replies are not checked; reading them gives the server time to handle the bytes before
    // the next piece.
    for (const auto& bytes : garbage) {
        RawConnection connection(mPort);
        connection.Send(bytes);
        connection.Read(2s);
    }
    std::string pipelined;
    for (int i = 0; i < 5; ++i) {
        // The number in front of the email makes the five requests differ from one another.
        pipelined += RawConnection::Get(client.Target("/api/extApi/h5/withdraw",
            {{"productId", "1"}, {"countryId", "1"}, {"phone", phone}, {"email", std::to_string(i) + email}}, user));
    }
    pipelined += std::string("GET \x1b[2J") + phone + " HTTP/1.1\r\n\r\n";
    RawConnection connection(mPort);
    connection.Send(pipelined);
    // Five withdrawals and the malformed line make six replies. Waiting for them all means each
    // request was handled before the server is stopped.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(connection.Read(5s).has_value()) << i;
    }
    EXPECT_EQ(mProcess.Terminate(), 0);

    const std::string log = ReadFile(mTemp / "server.log");
    // The account was never credited, and its withdrawals are logged with code 1301.
    EXPECT_NE(log.find("/api/extApi/h5/withdraw code=1301"), std::string::npos) << log;
    EXPECT_NE(log.find("http=400"), std::string::npos) << log;
    // The path made of the phone and the email is logged with the digits as "#" and the address as
    // "*@...", for GET here and for POST below.
    EXPECT_NE(log.find("/#/*@... code=404"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /#/*@... http=404"), std::string::npos) << log;
    // Parameter names such as "sign=" and "phone" are on the list along with the values, so
    // masking only the values would not pass.
    for (const std::string& hidden : {phone, email, std::string("leaky"), std::string("EVIL"), std::string("sign="),
             std::string("timestamp="), std::string("phone"), std::string("title"), std::string("mail.test"), user}) {
        EXPECT_EQ(log.find(hidden), std::string::npos) << hidden << " in\n" << log;
    }
    for (const char c : log) {
        // Bytes from 0x80 up fail whether char is signed or not: as negative numbers they miss the
        // lower bound, as positive ones the upper.
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
}

// Writes flat out from many clients: the write-ahead log keeps restarting and never grows
// past a few times its restart size.
TEST_F(ServerUnderLoadTest, WriteAheadLogStaysBoundedUnderSustainedWrites)
{
    ASSERT_GT(Start(), 0);
    // All the writers change this one account.
    const std::string user = GameClient(mPort, mApp).Register();
    std::atomic<bool> done = false;
    std::atomic<int> accepted = 0;
    std::vector<std::thread> writers;
    for (int t = 0; t < 16; ++t) {
        writers.emplace_back([&, t] {
            GameClient client(mPort, mApp);
            for (int i = 0; !done; ++i) {
                // Writer number and counter form the source, as in "3_17", so no two changes are
                // alike.
                const auto reply = client.Get(kChange,
                    {{"dataKey", mApp.currency}, {"value", "1"}, {"source", std::to_string(t) + "_" + std::to_string(i)},
                        {"type", "increase"}},
                    user);
                // The object check comes first because value() throws on any other kind of JSON.
                // The count only feeds the messages.
                accepted += reply.is_object() && reply.value("code", -1) == 0 ? 1 : 0;
            }
        });
    }
    // SQLite keeps the write-ahead log beside the database under this suffix.
    const std::filesystem::path wal = Db() + "-wal";
    // Counts 4096 bytes for each frame, widened before multiplying so that the product cannot
    // overflow a narrower type.
    const std::uintmax_t restartSize = std::uintmax_t{server::Database::kRestartFrames} * 4096;
    const std::uintmax_t bound = 4 * restartSize;
    std::uintmax_t largest = 0;
    std::uintmax_t last = 0;
    int restarts = 0; // seen as the file shrinking from past half its restart size
    // However starved the machine, the proof is the log restarting a few times over, not a
    // rate: run until it has (at least 3 s), giving up after 30 s.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 3s
        || (restarts < 3 && std::chrono::steady_clock::now() - start < 30s)) {
        // With an error code, a log file that does not exist yet skips the sample instead of
        // throwing.
        std::error_code error;
        const auto size = std::filesystem::file_size(wal, error);
        if (!error) {
            // With a restart size of 4000 KiB, a drop from 3600 to 800 counts, while one from 1600
            // to 400 does not, because the log had not passed 2000.
            restarts += last > restartSize / 2 && size < last / 2 ? 1 : 0;
            largest = std::max(largest, size);
            last = size;
        }
        // A restart whose log grows back between two samples goes unseen, so the count is a
        // minimum.
        std::this_thread::sleep_for(5ms);
    }
    // The writers are joined before the checks, since destroying a thread that is still joinable
    // ends the program.
    done = true;
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_GE(restarts, 3) << accepted << " changes only";
    EXPECT_LE(largest, bound) << accepted << " changes";
    EXPECT_EQ(mProcess.Terminate(), 0);
    std::cout << accepted << " changes, " << restarts << " restarts, write-ahead log at most " << largest / 1024
              << " KiB\n";
}

} // namespace
} // namespace parkfuse::test
