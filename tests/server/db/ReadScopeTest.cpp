#include "server/ServerFixture.h"

#include "server/db/DatabaseError.h"
#include "server/db/ReadScope.h"

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

namespace parkfuse::server::test {
namespace {

// Counts far enough to run past the at-once budget many times over.
constexpr const char* kLongCount =
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300000) SELECT count(*) FROM n";

class ReadScopeTest : public testing::TestWithParam<Dialect> {
protected:
    void SetUp() override
    {
        mStore = std::make_unique<StoreLocation>(GetParam());
        mDatabase = std::make_unique<Database>(mStore->Location());
        auto connection = mDatabase->Acquire();
        connection->Exec("CREATE TABLE t(v INTEGER NOT NULL)");
        connection->Exec("INSERT INTO t(v) VALUES(1)");
    }

    int64_t Value()
    {
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare("SELECT v FROM t");
        return row.Step() ? row.Int(0) : -1;
    }

    // On a thread of its own, so outside any scope of the test's thread.
    void SetValueElsewhere(int64_t value)
    {
        std::thread([&] {
            auto connection = mDatabase->Acquire();
            connection->Prepare("UPDATE t SET v = ?").Bind(1, value).Run();
        }).join();
    }

    bool IsSqlite() const { return GetParam() == Dialect::Sqlite; }

    std::unique_ptr<StoreLocation> mStore;
    std::unique_ptr<Database> mDatabase;
};

// What only SQLite does: PostgreSQL is never read at once, and its reads run on the workers.
class SqliteReadScopeTest : public ReadScopeTest {};

INSTANTIATE_TEST_SUITE_P(Stores, ReadScopeTest, kBothStores, StoreName);
INSTANTIATE_TEST_SUITE_P(Stores, SqliteReadScopeTest, testing::Values(Dialect::Sqlite), StoreName);

// One request's reads take one connection of the pool; on SQLite they are one read
// transaction, so a change committed between them is not half seen.
TEST_P(ReadScopeTest, TheReadsOfAScopeShareOneConnectionAndOneSnapshot)
{
    {
        ReadScope reads(*mDatabase, false);
        const Connection* first = &*mDatabase->Acquire();
        EXPECT_EQ(&*mDatabase->Acquire(), first);
        std::thread([&] { EXPECT_NE(&*mDatabase->Acquire(), first); }).join();

        EXPECT_EQ(Value(), 1);
        SetValueElsewhere(2);
        if (IsSqlite()) {
            EXPECT_EQ(Value(), 1);
        }
    }
    EXPECT_EQ(Value(), 2);
}

// A write among the reads of a request is a mistake of the code: it fails instead
// of taking the write lock on a thread that must not wait, and the connection writes again
// once the scope has ended.
TEST_P(SqliteReadScopeTest, AWriteAmongTheReadsFails)
{
    {
        ReadScope reads(*mDatabase, true);
        EXPECT_EQ(Value(), 1);
        auto connection = mDatabase->Acquire();
        EXPECT_THROW(connection->Prepare("UPDATE t SET v = 5").Run(), DatabaseError);
    }
    EXPECT_EQ(Value(), 1);
    {
        auto connection = mDatabase->Acquire();
        connection->Prepare("UPDATE t SET v = 6").Run();
    }
    EXPECT_EQ(Value(), 6);
}

// Reads on a thread that must not wait give up past their budget; the same reads where
// waiting is allowed run to their end, on the same pooled connection.
TEST_P(SqliteReadScopeTest, ReadsAtOnceGiveUpPastTheirBudget)
{
    {
        ReadScope reads(*mDatabase, true);
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare(kLongCount);
        try {
            row.Step();
            ADD_FAILURE() << "the long count ran to its end at once";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.WouldWait()) << error.what();
        }
    }
    {
        ReadScope reads(*mDatabase, false);
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare(kLongCount);
        ASSERT_TRUE(row.Step());
        EXPECT_EQ(row.Int(0), 300000);
    }
    ReadScope quick(*mDatabase, true);
    EXPECT_EQ(Value(), 1);
}

// The network threads never open a connection; on a store just opened, before any worker
// has run, as many of them as there may be still read at once.
TEST_P(SqliteReadScopeTest, AFreshStoreLendsEveryNetworkThreadAConnection)
{
    Database fresh((mStore->Location()));
    std::barrier allHold(static_cast<std::ptrdiff_t>(Database::kKeptForReadsAtOnce));
    std::atomic<int> read = 0;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < Database::kKeptForReadsAtOnce; ++i) {
        threads.emplace_back([&] {
            try {
                ReadScope reads(fresh, true);
                auto row = fresh.Acquire()->Prepare("SELECT count(*) FROM t");
                read += row.Step() ? 1 : 0;
                allHold.arrive_and_wait(); // each holds its connection until all have one
            } catch (const DatabaseError&) {
                allHold.arrive_and_drop();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(read.load(), static_cast<int>(Database::kKeptForReadsAtOnce));
}

} // namespace
} // namespace parkfuse::server::test
