#include "server/ServerFixture.h"

#include "server/api/ApiCode.h"

namespace parkfuse::server::test {
namespace {

constexpr const char* kUserInfo = "/api/extApi/h5/userInfo";
constexpr const char* kInvite = "/api/extApi/h5/invite";

int Code(ApiCode code)
{
    return static_cast<int>(code);
}

// One application, as a caller of the service sees it.
struct Tenant {
    Envelope envelope;
    std::string currency;
    std::string productId; // a product of its own catalogue
};

// Two applications on one service: each one's key must open only its own accounts.
class TenantIsolationTest : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        mMain = {{}, "gems", "3"};
        mOther.envelope.appKey = kTestAppKey;
        mOther.envelope.secret = kTestSecret;
        mOther.currency = "testGold";
        mOther.productId = "9";
    }

    int Call(const Tenant& signer, const std::string& path, const net::QueryParams& params, const std::string& user)
    {
        ++mNow; // a fresh signature for every call: no refusal as a replay
        return Get(path, params, user, signer.envelope).value("code", -1);
    }

    double BalanceOf(const Tenant& tenant, const std::string& user)
    {
        const auto reply = Get("/api/extApi/sign/user/data/query", {{"dataKey", tenant.currency}}, user, tenant.envelope);
        EXPECT_EQ(reply.value("code", -1), 0) << reply.dump();
        return reply["data"].value("value", -1.0);
    }

    nlohmann::json InfoOf(const Tenant& tenant, const std::string& user)
    {
        return Get(kUserInfo, {}, user, tenant.envelope)["data"];
    }

    int64_t Count(const std::string& sql)
    {
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare(sql);
        return row.Step() ? row.Int(0) : -1;
    }

    // A funded account of the tenant; returns its id.
    std::string Funded(const Tenant& tenant)
    {
        const std::string user = Register(tenant.envelope);
        EXPECT_EQ(Call(tenant, "/api/extApi/sign/user/data/change",
                      {{"dataKey", tenant.currency}, {"value", "1000"}, {"source", "s"}, {"type", "increase"}}, user),
            0);
        return user;
    }

    Tenant mMain;
    Tenant mOther;
};

// Every user path, signed with one application's key and valid for that application in
// every other respect, names an account of the other application: refused as unknown, and
// nothing of the account is read or changed.
TEST_P(TenantIsolationTest, EveryUserPathRefusesAnAccountOfAnotherApplication)
{
    const std::string mainUser = Funded(mMain);
    const std::string otherUser = Funded(mOther);
    const std::string mainCode = InfoOf(mMain, mainUser)["inviteCode"];
    const std::string otherCode = InfoOf(mOther, otherUser)["inviteCode"];
    const std::string mainInvitee = Register(mMain.envelope);

    struct Direction {
        const Tenant* signer;
        std::string victim;
        std::string ownCode; // a valid invite code of the signer's application
    };
    for (const Direction& direction : {Direction{&mMain, otherUser, mainCode}, Direction{&mOther, mainUser, otherCode}}) {
        const Tenant& signer = *direction.signer;
        const std::vector<std::pair<std::string, net::QueryParams>> calls{
            {"/api/extApi/sign/user/login", {}},
            {kUserInfo, {}},
            {"/api/extApi/sign/user/data/query", {{"dataKey", signer.currency}}},
            {"/api/extApi/sign/user/data/change",
                {{"dataKey", signer.currency}, {"value", "200000"}, {"source", "s"}, {"type", "increase"}}},
            {"/api/extApi/sign/user/data/change",
                {{"dataKey", signer.currency}, {"value", "1"}, {"source", "s"}, {"type", "decrease"}}},
            {kInvite, {{"fromInviteCode", direction.ownCode}}},
            {"/api/extApi/h5/products", {{"dataKey", signer.currency}}},
            {"/api/extApi/h5/countries", {}},
            {"/api/extApi/h5/withdraw",
                {{"productId", signer.productId}, {"countryId", "1"}, {"phone", "5550100"}, {"email", "a@b.cd"}}},
        };
        for (const auto& [path, params] : calls) {
            ++mNow;
            const auto reply = Get(path, params, direction.victim, signer.envelope);
            EXPECT_EQ(reply.value("code", -1), Code(ApiCode::UnknownUser)) << path << " signed by " << signer.currency;
            EXPECT_EQ(reply["data"], nlohmann::json::object()) << path;
        }
    }

    EXPECT_EQ(BalanceOf(mMain, mainUser), 1000);
    EXPECT_EQ(BalanceOf(mOther, otherUser), 1000);
    EXPECT_EQ(InfoOf(mMain, mainUser)["fromInviteCode"], "");
    EXPECT_EQ(InfoOf(mOther, otherUser)["fromInviteCode"], "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ledger"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM balances"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM seen_requests"), 2);
    EXPECT_EQ(Count("SELECT SUM(invite_amount) FROM accounts"), 0);

    // Each application still serves its own accounts.
    EXPECT_EQ(Call(mMain, kInvite, {{"fromInviteCode", mainCode}}, mainInvitee), 0);
    EXPECT_EQ(InfoOf(mMain, mainUser)["inviteAmount"], 1);
}

// An invitation joins two players of one application only: a code of the other application
// is unknown to a player, whichever way round, and pays nobody.
TEST_P(TenantIsolationTest, InviteCodesOfAnotherApplicationAreUnknown)
{
    const std::string mainUser = Register(mMain.envelope);
    const std::string otherUser = Register(mOther.envelope);
    const std::string mainCode = InfoOf(mMain, mainUser)["inviteCode"];
    const std::string otherCode = InfoOf(mOther, otherUser)["inviteCode"];

    EXPECT_EQ(Call(mMain, kInvite, {{"fromInviteCode", otherCode}}, mainUser), Code(ApiCode::InviteUnknownCode));
    EXPECT_EQ(Call(mOther, kInvite, {{"fromInviteCode", mainCode}}, otherUser), Code(ApiCode::InviteUnknownCode));
    for (const auto& [tenant, user] : {std::pair{&mMain, mainUser}, std::pair{&mOther, otherUser}}) {
        EXPECT_EQ(BalanceOf(*tenant, user), 0);
        const auto info = InfoOf(*tenant, user);
        EXPECT_EQ(info["fromInviteCode"], "");
        EXPECT_EQ(info["inviteAmount"], 0);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ledger"), 0);

    // The refusal left no mark: a code of its own application is still taken afterwards.
    const std::string otherInviter = Register(mOther.envelope);
    EXPECT_EQ(Call(mOther, kInvite, {{"fromInviteCode", InfoOf(mOther, otherInviter)["inviteCode"]}}, otherUser), 0);
    EXPECT_EQ(BalanceOf(mOther, otherUser), 20.5);
    EXPECT_EQ(BalanceOf(mOther, otherInviter), 50);
}

INSTANTIATE_TEST_SUITE_P(Stores, TenantIsolationTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
