#include "server/ServerFixture.h"

#include "server/db/Schema.h"
#include "server/db/StoreTransfer.h"
#include "server/rules/EarningRules.h"
#include "server/rules/RulesFixture.h"
#include "server/store/AccountStore.h"
#include "server/store/BalanceStore.h"
#include "server/store/CloudSaveStore.h"
#include "server/store/RecoveryCodeStore.h"
#include "server/store/WithdrawalStore.h"

#include <sstream>

namespace parkfuse::server::test {
namespace {

// A store with something in every kind of table: seed, accounts, balances, a day's credits,
// a withdrawal, a replay mark, an idempotency key, the earning rules' memory, a held account
// with its evidence, cloud saves (one kept aside) and a recovery code.
void Fill(Database& database)
{
    Seed::Parse(TestSeedText()).ApplyTo(database);
    AccountStore accounts(database);
    const Account first = accounts.Register(kAppKey, "gems", kNow);
    const Account second = accounts.Register(kAppKey, "gems", kNow);
    accounts.SetBlocked(second.userId, true);
    BalanceStore balances(database);
    const RequestMark mark{"mark-1", kNow};
    ASSERT_EQ(balances.Change(first.userId, "gems", 1'234'567, "test", kNow, &mark, 9'000'000),
        BalanceStore::Outcome::Applied);
    const EarningRules rules(std::make_shared<const RuleBook>(TestTables()));
    for (int twice = 0; twice < 2; ++twice) {
        const auto judge = [&](Connection& connection) {
            rules.Judge(connection, {first, kAppKey, "gems", 500'000, "Add_Upgrade_2", kNow});
        };
        ASSERT_EQ(balances.Change(first.userId, "gems", 500'000, "Add_Upgrade_2", kNow, nullptr,
                      BalanceStore::kNoDailyLimit, judge),
            BalanceStore::Outcome::Applied);
    }
    RequestMark keyed("mark-2", kNow);
    keyed.key = "0123456789abcdef0123456789abcdef-1";
    keyed.userId = first.userId;
    keyed.now = kNow;
    ASSERT_EQ(balances.Change(first.userId, "gems", 1000, "keyed", kNow, &keyed), BalanceStore::Outcome::Applied);
    const Product product{7, "gems", "$5", "", 500, "", ""};
    const WithdrawalStore::Request request{first.userId, &product, 1, "555", "a@b.test", nullptr};
    ASSERT_TRUE(WithdrawalStore(database).Withdraw(request, kNow + 1));
    CloudSaveStore saves(database);
    CloudSaveStore::Upload upload;
    upload.userId = first.userId;
    upload.install = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    upload.savedAt = kNow - 5;
    upload.body = R"({"format":1,"savedAt":1699999995,"entries":{"k":"dmFsdWU="}})";
    ASSERT_TRUE(saves.Store(upload, kNow).accepted);
    upload.install = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
    upload.savedAt = kNow;
    ASSERT_NE(saves.Store(upload, kNow).displaced, 0);
    ASSERT_TRUE(RecoveryCodeStore(database).Replace(first.userId, "ABCDEFGH", "pbkdf2-sha256$1$00$00", kNow, nullptr));
}

std::string ExportOf(Database& database)
{
    std::ostringstream out;
    StoreTransfer::Export(database, out);
    return out.str();
}

TEST(StoreTransferTest, SqliteStoreMovesIntoPostgresWhole)
{
    StoreLocation from(Dialect::Sqlite);
    StoreLocation to(Dialect::Postgres);
    Database source(from.Location());
    Fill(source);
    const std::string text = ExportOf(source);

    Database target(to.Location());
    std::istringstream in(text);
    EXPECT_GT(StoreTransfer::Import(target, in), 10);
    EXPECT_EQ(ExportOf(target), text);
    for (const char* table : {"earning_accounts", "earning_progress", "account_holds", "rule_breaks", "earning_rules"}) {
        EXPECT_NE(text.find(std::string("\"table\":\"") + table + "\""), std::string::npos) << table;
    }
    // New rows continue after the imported ones.
    const auto accounts = AccountStore(target).List();
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(BalanceStore(target).Change(accounts[0].userId, "gems", 1000, "after", kNow + 2),
        BalanceStore::Outcome::Applied);
    RequestMark again("mark-3", kNow + 2);
    again.key = "0123456789abcdef0123456789abcdef-1";
    again.userId = accounts[0].userId;
    EXPECT_THROW(BalanceStore(target).Change(again.userId, "gems", 1000, "keyed", kNow + 2, &again), AlreadyServed)
        << "the keys moved with the store";
    const Account late = AccountStore(target).Register(kAppKey, "gems", kNow);
    EXPECT_EQ(AccountStore(target).List().back().userId, late.userId);
    // The saves came along with their bodies, and new ones are numbered after them.
    const auto saves = CloudSaveStore(target).List(accounts[0].userId);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_TRUE(saves[1].aside);
    EXPECT_EQ(CloudSaveStore(target).Fetch(accounts[0].userId, 0)->second.find("dmFsdWU="), 49u);
    CloudSaveStore::Upload upload;
    upload.userId = accounts[0].userId;
    upload.install = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
    upload.savedAt = kNow + 1;
    upload.base = saves[0].id;
    upload.body = "{}";
    EXPECT_GT(CloudSaveStore(target).Store(upload, kNow + 2).id, saves[0].id);
    EXPECT_TRUE(RecoveryCodeStore(target).Find("ABCDEFGH"));
}

TEST(StoreTransferTest, RefusesAFullStoreAndABrokenFileAndChangesNothing)
{
    StoreLocation from(Dialect::Sqlite);
    StoreLocation to(Dialect::Postgres);
    Database source(from.Location());
    Fill(source);
    const std::string text = ExportOf(source);
    Database target(to.Location());

    std::istringstream truncated(text.substr(0, text.rfind("{\"end\"")));
    EXPECT_THROW(StoreTransfer::Import(target, truncated), std::runtime_error);
    std::istringstream foreign("{\"format\": \"something else\"}\n");
    EXPECT_THROW(StoreTransfer::Import(target, foreign), std::runtime_error);
    EXPECT_TRUE(AccountStore(target).List().empty());

    std::istringstream whole(text);
    StoreTransfer::Import(target, whole);
    std::istringstream again(text);
    EXPECT_THROW(StoreTransfer::Import(target, again), std::runtime_error);
    EXPECT_EQ(ExportOf(target), text);
    for (const char* table : {"earning_accounts", "earning_progress", "account_holds", "rule_breaks", "earning_rules"}) {
        EXPECT_NE(text.find(std::string("\"table\":\"") + table + "\""), std::string::npos) << table;
    }
}

class SchemaTest : public testing::TestWithParam<Dialect> {};

TEST_P(SchemaTest, MigratesOnceAndRefusesANewerDatabase)
{
    StoreLocation store(GetParam());
    {
        Database database(store.Location());
        EXPECT_EQ(database.Migrated(), Schema::Latest());
    }
    {
        Database database(store.Location());
        // Zero means that this opening had no migration left to run.
        EXPECT_EQ(database.Migrated(), 0);
        auto connection = database.Acquire();
        EXPECT_EQ(Schema::Version(*connection), Schema::Latest());
        // Records a version one above the latest known, as a newer program would leave behind, so
        // that the next opening must throw.
        connection->Prepare("INSERT INTO schema_version(version) VALUES(?)").Bind(1, int64_t{Schema::Latest() + 1}).Run();
    }
    EXPECT_THROW(Database{store.Location()}, std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Stores, SchemaTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
