#include "server/ServerFixture.h"

#include "server/db/Schema.h"
#include "server/rules/EarningRules.h"
#include "server/rules/HoldStore.h"
#include "server/rules/RulesFixture.h"
#include "server/store/AccountStore.h"
#include "server/store/BalanceStore.h"

namespace parkfuse::server::test {
namespace {

class RulesMigrationTest : public testing::TestWithParam<Dialect> {};

// A database made before the earning rules gains their tables at its next start; its accounts'
// ledgers up to then are learnt without judging, so an account deep in the game is not held for
// the history the rules never saw.
TEST_P(RulesMigrationTest, AnOlderDatabaseGainsTheRulesWhichLearnEachAccountsPast)
{
    StoreLocation store(GetParam());
    Account account;
    {
        Database database(store.Location());
        account = AccountStore(database).Register(kAppKey, "gems", kNow);
        BalanceStore balances(database);
        for (int level = 2; level <= 4; ++level) {
            ASSERT_EQ(balances.Change(account.userId, "gems", 1000, "Add_Upgrade_" + std::to_string(level), kNow),
                BalanceStore::Outcome::Applied);
        }
        auto connection = database.Acquire();
        // Back to version 3: without the tables of the rules and of every later version.
        for (const char* table : {"cloud_saves", "recovery_codes", "recovery_failures", "rule_breaks", "account_holds",
                 "earning_progress", "earning_accounts", "earning_rules"}) {
            connection->Exec((std::string("DROP TABLE IF EXISTS ") + table).c_str());
        }
        connection->Exec("DROP INDEX ledger_user");
        connection->Exec("DELETE FROM schema_version WHERE version > 3");
    }
    Database database(store.Location());
    EXPECT_EQ(database.Migrated(), Schema::Latest() - 3);
    const EarningRules rules(std::make_shared<const RuleBook>(TestTables()));
    BalanceStore balances(database);
    auto claim = [&](int level) {
        const std::string source = "Add_Upgrade_" + std::to_string(level);
        const int64_t amount = static_cast<int64_t>(RulesFixture::LevelReward(level) * 1000);
        EarningRules::Verdict verdict = EarningRules::Verdict::Refused;
        const auto judge = [&](Connection& connection) {
            verdict = rules.Judge(connection, {account, kAppKey, "gems", amount, source, kNow + 10});
        };
        EXPECT_EQ(balances.Change(account.userId, "gems", amount, source, kNow + 10, nullptr, BalanceStore::kNoDailyLimit,
                      judge),
            BalanceStore::Outcome::Applied);
        return verdict;
    };
    EXPECT_EQ(claim(5), EarningRules::Verdict::Admitted) << "level 5 follows the levels of the ledger";
    EXPECT_EQ(claim(3), EarningRules::Verdict::Held) << "level 3 was paid before the rules came";
    EXPECT_EQ(HoldStore(database).EvidenceOf(account.userId).at(0).rule, "level-up twice");
}

INSTANTIATE_TEST_SUITE_P(Stores, RulesMigrationTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
