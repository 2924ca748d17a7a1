/*
 * Sends signed requests that repeat an idempotency key, then reads balances and table rows to see
 * whether the work ran a second time. The fixture builds each request target with a time stamp
 * offset from mNow, sends it and counts rows through a connection of the fixture's database. The
 * race test bypasses that sender and gives each thread an HTTP client of its own. A second suite
 * starts no server: it winds a database back to schema version 1, opens it again and calls the
 * stores directly. Both suites run for each parameter in kBothStores.
 */
#include "server/ServerFixture.h"

#include "engine/net/IdempotencyKey.h"
#include "server/api/ApiCode.h"
#include "server/db/Schema.h"
#include "server/store/AccountStore.h"
#include "server/store/BalanceStore.h"

#include <atomic>
#include <thread>
#include <vector>

// A balance change or withdrawal that carries an idempotency key is applied once per account and
// key, whatever time stamp (and so signature) each arrival has; a refused one leaves no key.

namespace parkfuse::server::test {
namespace {

constexpr const char* kChange = "/api/extApi/sign/user/data/change";
constexpr const char* kWithdraw = "/api/extApi/h5/withdraw";
// A test below uses the same text with the ending -8, so the suffix alone has to be enough to make
// a different key.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef-7";

int Code(ApiCode code)
{
    return static_cast<int>(code);
}

class IdempotencyKeyTest : public ServerFixture {
protected:
    // A keyed change signed with the time stamp `now + offset` (a resend re-stamped).
    std::string KeyedChange(const std::string& user, const std::string& key, const std::string& value,
        const std::string& type = "increase", int64_t offset = 0) const
    {
        // The offset moves the time stamp, and with it the signature, while the key stays as
        // given. That is how a resend differs from its first arrival.
        return Query(kChange,
            {{"dataKey", "gems"}, {"value", value}, {"source", "Level_3"}, {"type", type},
                {std::string(net::IdempotencyKey::kParam), key}},
            user, {}, mNow + offset);
    }
    std::string KeyedWithdrawal(const std::string& user, const std::string& key, int64_t offset = 0) const
    {
        return Query(kWithdraw,
            {{"productId", "3"}, {"countryId", "1"}, {"phone", "+1 555 0100"}, {"email", "player@mail.test"},
                {std::string(net::IdempotencyKey::kParam), key}},
            user, {}, mNow + offset);
    }
    // A reply without a code field becomes -1, so it cannot pass for the 0 of success.
    int Send(const std::string& target) { return GetRaw(target).value("code", -1); }
    int64_t Count(const std::string& sql)
    {
        // The connection is declared before the row so that it outlives the statement prepared on
        // it.
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare(sql);
        return row.Step() ? row.Int(0) : -1;
    }
};

TEST_P(IdempotencyKeyTest, AKeyedChangeCountsOnceHoweverItIsStampedWhenItComesAgain)
{
    struct Resend {
        const char* what;
        int64_t offset; // seconds from the server's clock of the resend's own time stamp
        const char* value;
    };
    // The offsets cover a stamp equal to, ahead of and behind the first one. The last row also
    // changes the amount to 900 and is still answered with Replayed, so the key decides and the
    // amount is not compared.
    const Resend resends[] = {
        {"the same signed query", 0, "500"},
        {"re-stamped after a 250 s outage", 250, "500"},
        {"re-stamped after the clock stepped back 30 s", -30, "500"},
        {"re-stamped after the server's clock was reached again", 1, "500"},
        {"the same key with another amount", 2, "900"},
    };
    const std::string user = Register();
    // The first arrival has to be applied, or the replays below would prove nothing; hence the
    // assertion that ends the test.
    ASSERT_EQ(Send(KeyedChange(user, kKey, "500")), 0);
    for (const Resend& resend : resends) {
        SCOPED_TRACE(resend.what);
        EXPECT_EQ(Send(KeyedChange(user, kKey, resend.value, "increase", resend.offset)), Code(ApiCode::Replayed));
    }
    // If the resends had counted, the balance would be 500 + 4 * 500 + 900 = 3400.
    EXPECT_EQ(Balance(user, "gems"), 500);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ledger"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM request_keys"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM seen_requests"), 0) << "a key replaces the signature as the mark";

    // A key is the account's own: another account's equal key is another change.
    const std::string other = Register();
    EXPECT_EQ(Send(KeyedChange(other, kKey, "20")), 0);
    EXPECT_EQ(Balance(other, "gems"), 20);
    // The next key of the same install is a new change, also days later.
    mNow += 86400 * 3;
    // The clock is now 259200 s later. The new key takes 1 from 500, leaving 499; had the old key
    // been forgotten, its resend would bring that to 999.
    EXPECT_EQ(Send(KeyedChange(user, "0123456789abcdef0123456789abcdef-8", "1", "decrease")), 0);
    EXPECT_EQ(Send(KeyedChange(user, kKey, "500")), Code(ApiCode::Replayed)) << "keys are kept, however late";
    EXPECT_EQ(Balance(user, "gems"), 499);
}

TEST_P(IdempotencyKeyTest, ARefusedKeyedChangeLeavesNoKeyAndAMalformedKeyIsRefused)
{
    const std::string user = Register();
    // A new account cannot cover a decrease of 4, so this is refused for the balance. The key must
    // stay free, because the same key is used again below.
    EXPECT_EQ(Send(KeyedChange(user, kKey, "4", "decrease")), Code(ApiCode::InsufficientBalance));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM request_keys"), 0);
    // This funding change carries no key: the final count of request_keys is 1, and that row
    // belongs to the decrease.
    ASSERT_EQ(Change(user, "gems", "5", "increase"), 0);
    EXPECT_EQ(Send(KeyedChange(user, kKey, "4", "decrease", 10)), 0) << "sent again once it can succeed";
    // Only the decrease at offset 10 is paid: 5 - 4 = 1. A second payment is not even possible
    // from 1, so the Replayed code shows that the key is checked ahead of the balance.
    EXPECT_EQ(Send(KeyedChange(user, kKey, "4", "decrease", 20)), Code(ApiCode::Replayed));
    EXPECT_EQ(Balance(user, "gems"), 1);

    // One character over the limit is the shortest key that is too long.
    const std::string tooLong(net::IdempotencyKey::kMaxLength + 1, 'a');
    // The list holds a key parameter without text, a space, a slash, a byte pair outside ASCII and
    // the overlong key. Each request would add 1, so a key that slipped through, or was ignored,
    // would show in the balance below.
    for (const std::string& key : {std::string(), std::string("a b"), std::string("a/b"), std::string("k\xc3\xa9"), tooLong}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Send(KeyedChange(user, key, "1")), Code(ApiCode::BadRequest));
    }
    EXPECT_EQ(Balance(user, "gems"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM request_keys"), 1);
}

TEST_P(IdempotencyKeyTest, AKeyedWithdrawalIsChargedOnceAndARefusedOneCanComeAgain)
{
    const std::string user = Register();
    // The withdrawal costs 100, so 150 pays for one and leaves 50, too little for another.
    ASSERT_EQ(Change(user, "gems", "150", "increase"), 0);
    EXPECT_EQ(Send(KeyedWithdrawal(user, "w-1")), 0);
    EXPECT_EQ(Send(KeyedWithdrawal(user, "w-1", 250)), Code(ApiCode::Replayed));
    EXPECT_EQ(Send(KeyedWithdrawal(user, "w-1", -30)), Code(ApiCode::Replayed));
    EXPECT_EQ(Balance(user, "gems"), 50);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals"), 1);

    // A new key with 50 left is refused for the balance, not as a replay. Adding 50 makes exactly
    // 100, and the same key then succeeds and leaves 0.
    EXPECT_EQ(Send(KeyedWithdrawal(user, "w-2")), Code(ApiCode::InsufficientBalance));
    ASSERT_EQ(Change(user, "gems", "50", "increase"), 0);
    EXPECT_EQ(Send(KeyedWithdrawal(user, "w-2", 5)), 0);
    EXPECT_EQ(Balance(user, "gems"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals"), 2);
}

// Many arrivals of one key at once, each stamped differently, over the service's worker pool.
TEST_P(IdempotencyKeyTest, ConcurrentArrivalsOfOneKeyApplyItOnce)
{
    const std::string user = Register();
    ASSERT_EQ(Change(user, "gems", "100", "increase"), 0);
    std::vector<std::string> targets;
    // Even turns share one key for the decrease and odd turns share another for the withdrawal, 12
    // requests each. Using i as the offset gives every request its own time stamp.
    for (int i = 0; i < 24; ++i) {
        targets.push_back(i % 2 == 0 ? KeyedChange(user, "race-1", "60", "decrease", i) : KeyedWithdrawal(user, "race-2", i));
    }
    std::atomic<int> applied{0};
    std::atomic<int> replayed{0};
    std::vector<std::thread> senders;
    for (const std::string& target : targets) {
        // The counters are captured by reference and raised from many threads, so they are atomic,
        // and they are read only after every thread has been joined.
        senders.emplace_back([&, target] {
            httplib::Client client("127.0.0.1", mPort);
            // The target is already a finished query, so the client must send it as it stands;
            // encoding it again would change what was signed.
            client.set_url_encode(false);
            const auto reply = client.Get(target);
            const int code = reply ? nlohmann::json::parse(reply->body, nullptr, false).value("code", -1) : -1;
            applied += code == 0;
            replayed += code == Code(ApiCode::Replayed);
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    // The decrease of 60 and the withdrawal of 100 cannot both be paid from 100: whichever came
    // first is applied once, the other refused for the balance (and so never marked).
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM request_keys"), 1);
    // One ledger row is the funding of 100, the other is the change that won the race.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ledger"), 2);
    EXPECT_GE(Balance(user, "gems"), 0);
    // If the decrease wins, 100 - 60 = 40 is too little for the withdrawal; if the withdrawal
    // wins, 0 is too little for the decrease.
    EXPECT_TRUE(Balance(user, "gems") == 40 || Balance(user, "gems") == 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, IdempotencyKeyTest, kBothStores, StoreName);

class KeyMigrationTest : public testing::TestWithParam<Dialect> {};

// A database made before keys were kept takes their table at its next start, its rows whole.
TEST_P(KeyMigrationTest, AnOlderDatabaseGainsTheKeysAndKeepsItsRows)
{
    // Declared outside the inner block so that the store outlives the first Database and the
    // second one opens the same data.
    StoreLocation store(GetParam());
    std::string user;
    {
        // The block closes the connection and the database before the store is opened again, since
        // the test needs a fresh start for the migration to run.
        Database database(store.Location());
        user = AccountStore(database).Register(kAppKey, "gems", kNow).userId;
        ASSERT_EQ(BalanceStore(database).Change(user, "gems", 7000, "Level_2", kNow), BalanceStore::Outcome::Applied);
        auto connection = database.Acquire();
        // Back to version 1: without the tables of every later version.
        for (const char* table : {"cloud_saves", "recovery_codes", "recovery_failures", "rule_breaks", "account_holds",
                 "earning_progress", "earning_accounts", "earning_rules", "daily_credits", "request_keys"}) {
            connection->Exec((std::string("DROP TABLE IF EXISTS ") + table).c_str());
        }
        connection->Exec("DROP INDEX IF EXISTS ledger_user");
        // Dropping the tables is not enough: the version rows above 1 must go too, or the next
        // start would take the schema as current.
        connection->Exec("DELETE FROM schema_version WHERE version > 1");
    }
    Database database(store.Location());
    // Starting from version 1, each later version is one step: a latest version of 5 would give 4.
    EXPECT_EQ(database.Migrated(), Schema::Latest() - 1);
    BalanceStore balances(database);
    EXPECT_EQ(balances.Query(user, "gems"), 7000);
    RequestMark mark("sign-1", kNow);
    mark.key = kKey;
    mark.userId = user;
    mark.now = kNow;
    EXPECT_EQ(balances.Change(user, "gems", 3000, "Level_3", kNow, &mark), BalanceStore::Outcome::Applied);
    // Only the signature changes and the key stays, so the refusal has to come from the key. The
    // store reports it by throwing, not through an Outcome, and the balance stays at 7000 + 3000 =
    // 10000.
    mark.sign = "sign-2";
    EXPECT_THROW(balances.Change(user, "gems", 3000, "Level_3", kNow + 250, &mark), AlreadyServed);
    EXPECT_EQ(balances.Query(user, "gems"), 10000);
}

INSTANTIATE_TEST_SUITE_P(Stores, KeyMigrationTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
