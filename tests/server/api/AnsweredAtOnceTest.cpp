#include "server/ServerFixture.h"

#include "server/api/ApiCode.h"

#include <utility>
#include <vector>

namespace parkfuse::server::test {
namespace {

constexpr const char* kQuery = "/api/extApi/sign/user/data/query";
constexpr const char* kProducts = "/api/extApi/h5/products";

// Which requests the network thread answers itself (ApiService::HandleAtOnce) and which it
// leaves to a worker (ApiService::Handle).
class AnsweredAtOnceTest : public ServerFixture {
protected:
    struct Call {
        std::string path;
        net::QueryParams params;
    };

    // The request-target of a call split as the front hands it over.
    std::pair<std::string, std::string> Split(const Call& call, const std::string& user)
    {
        const std::string target = Query(call.path, call.params, user, {}, mNow);
        const size_t mark = target.find('?');
        return {target.substr(0, mark), target.substr(mark + 1)};
    }

    bool IsSqlite() const { return GetParam() == Dialect::Sqlite; }
};

class SqliteAnsweredAtOnceTest : public AnsweredAtOnceTest {};

INSTANTIATE_TEST_SUITE_P(Stores, AnsweredAtOnceTest, kBothStores, StoreName);
INSTANTIATE_TEST_SUITE_P(Stores, SqliteAnsweredAtOnceTest, testing::Values(Dialect::Sqlite), StoreName);

// Every read is answered where it arrives on SQLite, exactly as a worker would answer it;
// on PostgreSQL, whose every statement is a round trip, none is. Changes always go to a
// worker, untouched by the attempt; an unknown path needs no store at all.
TEST_P(AnsweredAtOnceTest, ReadsOnSqliteAreAnsweredAtOnceAndChangesNever)
{
    const std::string user = Register();
    ASSERT_EQ(Change(user, "gems", "12", "increase"), 0);
    const std::vector<Call> reads{
        {kQuery, {{"dataKey", "gems"}}},
        {"/api/extApi/time", {}},
        {"/api/extApi/sign/user/login", {}},
        {"/api/extApi/h5/userInfo", {}},
        {kProducts, {{"dataKey", "gems"}}},
        {"/api/extApi/h5/countries", {}},
        {"/api/extApi/new/switchAds", {}},
        {"/api/extApi/new/mutualPush", {}},
        {"/api/extApi/cloud/save/list", {}},
        {"/api/extApi/cloud/save/fetch", {}}, // refused: no save yet
        {kQuery, {{"dataKey", "testGold"}}}, // refused: another application's currency
    };
    for (const auto& read : reads) {
        const auto [path, query] = Split(read, user);
        const auto atOnce = mService->HandleAtOnce(path, query);
        ASSERT_EQ(atOnce.has_value(), IsSqlite()) << path;
        if (atOnce) {
            EXPECT_EQ(atOnce->Body(), mService->Handle(path, query).Body()) << path;
        }
    }

    ++mNow;
    const std::vector<Call> changes{
        {"/api/extApi/sign/user/data/change", {{"dataKey", "gems"}, {"value", "5"}, {"source", "s"}, {"type", "increase"}}},
        {"/api/extApi/h5/withdraw", {{"productId", "3"}, {"countryId", "1"}, {"phone", "+15550100"}, {"email", "a@b.test"}}},
        {"/api/extApi/h5/invite", {{"fromInviteCode", "NOSUCHCODE"}}},
        {"/api/extApi/sign/register", {}},
        {"/api/extApi/new/mutualPushCount", {{"mp_id", "41"}, {"type", "show"}, {"num", "1"}}},
    };
    for (const auto& change : changes) {
        const auto [path, query] = Split(change, user);
        EXPECT_FALSE(mService->HandleAtOnce(path, query).has_value()) << path;
    }
    EXPECT_EQ(Balance(user, "gems"), 12);
    const auto [path, query] = Split(changes.front(), user);
    EXPECT_EQ(mService->Handle(path, query).code, ApiCode::Ok);
    EXPECT_EQ(Balance(user, "gems"), 17);

    const auto unknown = mService->HandleAtOnce("/api/extApi/nothing", "");
    ASSERT_TRUE(unknown.has_value());
    EXPECT_EQ(unknown->code, ApiCode::NotFound);
}

// A read that runs past the at-once budget (a catalogue of a hundred thousand products) is
// given up where it arrived and answered whole by a worker.
TEST_P(SqliteAnsweredAtOnceTest, AReadPastTheBudgetIsLeftToAWorker)
{
    {
        auto connection = mDatabase->Acquire();
        connection->Exec("INSERT INTO products(currency, name, img, cost, param_name, param_img, sort)"
                         " WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000)"
                         " SELECT 'gems', 'p' || x, '', 1, '', '', 100000 - x FROM n");
    }
    const std::string user = Register();
    const auto [path, query] = Split({kProducts, {{"dataKey", "gems"}}}, user);
    EXPECT_FALSE(mService->HandleAtOnce(path, query).has_value());
    const ApiReply reply = mService->Handle(path, query);
    EXPECT_EQ(reply.code, ApiCode::Ok);
    EXPECT_EQ(reply.data["list"].size(), 100002u); // and the two of the seed
}

} // namespace
} // namespace parkfuse::server::test
