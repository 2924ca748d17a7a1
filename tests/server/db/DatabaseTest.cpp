#include "server/ServerFixture.h"

#include <sqlite3.h>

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

} // namespace
} // namespace parkfuse::server::test
