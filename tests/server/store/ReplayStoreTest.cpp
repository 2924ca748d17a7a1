/*
 * Checks on both kinds of store that a signature is admitted once, stays refused after the
 * database is reopened, and is finally pruned.
 */
#include "server/ServerFixture.h"

#include "server/store/ReplayStore.h"

namespace parkfuse::server::test {
namespace {

int64_t SeenRows(Database& database)
{
    auto connection = database.Acquire();
    auto row = connection->Prepare("SELECT COUNT(*) FROM seen_requests");
    // COUNT yields one row even for an empty table, so -1 means the query gave nothing.
    return row.Step() ? row.Int(0) : -1;
}

class ReplayStoreTest : public testing::TestWithParam<Dialect> {};

TEST_P(ReplayStoreTest, RemembersSignaturesAcrossReopeningAndPrunesOldOnes)
{
    StoreLocation store(GetParam());
    const std::string& path = store.Location();
    {
        Database database(path);
        ReplayStore replays(database, 300);
        EXPECT_TRUE(replays.Admit("sign-a", kNow, kNow));
        EXPECT_FALSE(replays.Admit("sign-a", kNow, kNow));
    }
    Database database(path);
    ReplayStore replays(database, 300);
    // Ten later is still inside the window of 300, so the stored row must refuse it.
    EXPECT_FALSE(replays.Admit("sign-a", kNow, kNow + 10));
    // Much later: old rows go once enough new ones have come in.
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(replays.Admit("later-" + std::to_string(i), kNow + 5000, kNow + 5000));
    }
    // 257 signatures were admitted in all; 256 rows mean that sign-a has gone and no newer one
    // with it.
    EXPECT_EQ(SeenRows(database), 256);
}

INSTANTIATE_TEST_SUITE_P(Stores, ReplayStoreTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
