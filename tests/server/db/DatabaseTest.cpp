#include "server/ServerFixture.h"

#include "server/db/Transaction.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace parkfuse::server::test {
namespace {

// Memory statistics cost a global lock on every allocation; the server turns them off
// before its first connection, so SQLite reports no memory in use however much it has.
TEST(DatabaseTest, SqliteKeepsNoMemoryStatistics)
{
    TempDir dir;
    Database database((dir.Path() / "db.sqlite3").string());
    {
        auto connection = database.Acquire();
        connection->Exec("CREATE TABLE t(x); INSERT INTO t VALUES(randomblob(100000));");
    }
    sqlite3_int64 used = -1;
    sqlite3_int64 highest = -1;
    ASSERT_EQ(sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &used, &highest, 0), SQLITE_OK);
    EXPECT_EQ(used, 0);
    EXPECT_EQ(highest, 0);
}

TEST(DatabaseTest, LoggedLocationsShowNoPassword)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/data/server.sqlite3", "/data/server.sqlite3"},
        {"postgresql://app@db.example/parkfuse", "postgresql://app@db.example/parkfuse"},
        {"postgresql://app:s3cret@db.example:5432/parkfuse", "postgresql://app:***@db.example:5432/parkfuse"},
        {"postgres://db.example/p?sslmode=require&password=s3cret&x=1", "postgres://db.example/p?sslmode=require&password=***&x=1"},
    };
    for (const auto& [location, shown] : cases) {
        EXPECT_EQ(Database::Redacted(location), shown);
    }
}

// A SQLite store whose write-ahead log is watched while threads write to it.
class WriteAheadLogTest : public testing::TestWithParam<LogKeeping> {
protected:
    static constexpr int kWriters = 4;
    // A log page: the page and its frame header.
    static constexpr std::uintmax_t kFrameBytes = 4096 + 24;

    void SetUp() override
    {
        mDatabase = std::make_unique<Database>(Db(), GetParam());
        auto connection = mDatabase->Acquire();
        connection->Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, n INTEGER NOT NULL, b BLOB)");
        for (int id = 0; id < kWriters; ++id) {
            connection->Prepare("INSERT INTO t(id, n) VALUES(?, 0)").Bind(1, id).Run();
        }
    }

    std::string Db() const { return (mDir.Path() / "db.sqlite3").string(); }

    std::uintmax_t LogBytes() const
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(Db() + "-wal", error);
        return error ? 0 : size;
    }

    // One change of a few pages (the blob's overflow pages), counted in n.
    void Write(int id)
    {
        auto connection = mDatabase->Acquire();
        Transaction transaction(*connection);
        connection->Prepare("UPDATE t SET n = n + 1, b = randomblob(16000) WHERE id = ?").Bind(1, id).Run();
        transaction.Commit();
    }

    int64_t Written()
    {
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare("SELECT sum(n) FROM t");
        return row.Step() ? row.Int(0) : -1;
    }

    // The log past its limit by what a few more changes add while the one past it empties it.
    static std::uintmax_t Bound() { return (std::uintmax_t{Database::kMostFrames} + 64) * kFrameBytes + 32; }

    TempDir mDir;
    std::unique_ptr<Database> mDatabase;
};

std::string KeepingName(const testing::TestParamInfo<LogKeeping>& keeping)
{
    return keeping.param == LogKeeping::Background ? "Background" : "ByWriters";
}

// With no checkpointer, which would otherwise hold the writers at the gate for seconds at a
// time trying to empty the log under the reader.
class UncheckpointedLogTest : public WriteAheadLogTest {};

INSTANTIATE_TEST_SUITE_P(
    Keepings, WriteAheadLogTest, testing::Values(LogKeeping::Background, LogKeeping::ByWriters), KeepingName);
INSTANTIATE_TEST_SUITE_P(Keepings, UncheckpointedLogTest, testing::Values(LogKeeping::ByWriters), KeepingName);

// Writers flat out, with a checkpointer or with none at all (as when it gets no core): the log
// is emptied over and over, never grows far past its limit, and every change is kept.
TEST_P(WriteAheadLogTest, StaysBoundedHoweverTheCheckpointerIsScheduled)
{
    constexpr int kChangesEach = 600; // about 3,000 pages each, several limits' worth together
    std::atomic<std::uintmax_t> largest = 0;
    std::atomic<int> emptied = 0;
    std::vector<std::thread> writers;
    for (int id = 0; id < kWriters; ++id) {
        writers.emplace_back([&, id] {
            std::uintmax_t last = 0;
            for (int i = 0; i < kChangesEach; ++i) {
                Write(id);
                // The log grows only within a commit, and commits take turns.
                const auto size = LogBytes();
                emptied += size < last / 2 ? 1 : 0;
                last = size;
                std::uintmax_t seen = largest;
                while (size > seen && !largest.compare_exchange_weak(seen, size)) {
                }
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_LE(largest, Bound());
    EXPECT_GT(emptied, 0);
    EXPECT_EQ(Written(), kWriters * kChangesEach);
}

// A reader holding a snapshot keeps the log from being emptied: the writer past the limit waits
// for it (the others wait at the gate), and once it is gone empties the log. The reader's
// snapshot stays whole all the while, and nothing written is lost.
TEST_P(UncheckpointedLogTest, AReaderHoldingASnapshotDelaysTheEmptyingAndLosesNothing)
{
    Write(0);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &reader), SQLITE_OK);
    const auto sum = [reader] {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(reader, "SELECT sum(n) FROM t", -1, &stmt, nullptr);
        const int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return value;
    };
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    const int64_t before = sum();
    ASSERT_EQ(before, 1);

    // Watches the log while the writer below fills it; once past the limit, starts the other
    // writers (they queue at the gate behind the one that waits) and lets the reader go.
    const std::uintmax_t limit = std::uintmax_t{Database::kMostFrames} * 4096;
    std::atomic<bool> pastLimit = false;
    int64_t seenAtLast = -1;
    std::vector<std::thread> others;
    std::atomic<bool> done = false;
    std::thread holder([&] {
        while (LogBytes() < limit && !done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pastLimit = !done;
        for (int id = 1; id < kWriters && pastLimit; ++id) {
            others.emplace_back([&, id] { Write(id); });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        seenAtLast = sum();
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    });
    std::uintmax_t largest = 0;
    int written = 1;
    bool emptied = false;
    for (; written < 5000 && !emptied; ++written) {
        Write(0);
        const auto size = LogBytes();
        largest = std::max(largest, size);
        emptied = pastLimit && size < limit / 2;
    }
    done = true;
    holder.join();
    for (auto& other : others) {
        other.join();
    }
    sqlite3_close(reader);
    EXPECT_TRUE(emptied) << written << " changes, log at most " << largest << " bytes";
    EXPECT_LE(largest, Bound());
    EXPECT_EQ(seenAtLast, before);
    EXPECT_EQ(Written(), written + kWriters - 1);
}

} // namespace
} // namespace parkfuse::server::test
