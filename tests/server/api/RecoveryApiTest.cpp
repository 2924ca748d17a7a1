/*
 * Requests recovery codes and redeems them through the service, then reads the recovery_codes
 * table to see what was kept. Redeeming names no user: the account is found from the code, and the
 * signing application must be the account's own. Wrong attempts add up within a test and expire
 * only when mNow is moved, so the order of the Recover calls matters.
 */
#include "server/ServerFixture.h"

#include "engine/net/CloudSaveProtocol.h"
#include "engine/net/IdempotencyKey.h"
#include "engine/net/RecoveryCode.h"
#include "server/api/ApiCode.h"
#include "server/store/RecoveryCodeStore.h"

// Recovery codes: made on request and shown once, kept by the server only as a salted slow hash,
// replaced by the next one; a code typed elsewhere names its account, and wrong codes count
// against the address they come from.

namespace parkfuse::server::test {
namespace {

using Protocol = net::CloudSaveProtocol;

int Code(ApiCode code)
{
    return static_cast<int>(code);
}

class RecoveryApiTest : public ServerFixture {
protected:
    nlohmann::json NewCode(const std::string& user, const Envelope& envelope = {})
    {
        // Each call takes the next sequence number, so a second request for the same account
        // carries a new key and is not taken for a resend of the first.
        const std::string key = net::IdempotencyKey::Make("cccccccccccccccccccccccccccccccc", ++mSequence);
        return Get(std::string(Protocol::kNewCodePath), {{std::string(net::IdempotencyKey::kParam), key}}, user,
            envelope);
    }
    std::string CodeOf(const std::string& user)
    {
        const auto reply = NewCode(user);
        // A check that ends the function cannot be used where a value is returned, so a refusal is
        // recorded here with the whole reply as its message.
        EXPECT_EQ(reply.value("code", -1), 0) << reply.dump();
        return reply.at("data").value("code", "");
    }
    nlohmann::json Recover(const std::string& code, const Envelope& envelope = {})
    {
        // No user id is sent, because a player who has lost the account knows only the code.
        return Get(std::string(Protocol::kRecoverPath), {{std::string(Protocol::kCodeParam), code}}, std::nullopt,
            envelope);
    }
    std::string Column(const std::string& sql)
    {
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare(sql);
        // Values are read as text, so the tests compare counts with strings such as "0".
        return row.Step() ? row.Text(0) : "";
    }

    int64_t mSequence = 0;
};

TEST_P(RecoveryApiTest, ACodeNamesItsAccountAndIsStoredOnlyAsASaltedHash)
{
    const std::string user = Register();
    const std::string code = CodeOf(user);
    ASSERT_EQ(code.size(), net::RecoveryCode::kLength + 5) << code;
    const auto plain = net::RecoveryCode::Normalize(code);
    ASSERT_TRUE(plain);

    // As a player types it: lower case, spaces for dashes, O for 0.
    std::string typed;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char c : *plain)
        typed += c == '0' ? 'o' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Two spaces in one place show that separators need not follow the grouping of the displayed
    // code.
    typed.insert(8, "  ");
    const auto reply = Recover(typed);
    ASSERT_EQ(reply.value("code", -1), 0) << reply.dump();
    EXPECT_EQ(reply.at("data").value("userId", ""), user);

    const std::string hash = Column("SELECT hash FROM recovery_codes");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(hash.rfind("pbkdf2-sha256$", 0), 0u) << hash;
    EXPECT_EQ(hash.find(std::string(net::RecoveryCode::Secret(*plain))), std::string::npos);
    // The selector is stored in the clear while the secret part must not appear in the hash.
    EXPECT_EQ(Column("SELECT selector FROM recovery_codes"), std::string(net::RecoveryCode::Selector(*plain)));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM recovery_codes WHERE hash LIKE '%" + *plain + "%'"), "0");

    // A second code replaces the first.
    const std::string next = CodeOf(user);
    EXPECT_NE(next, code);
    EXPECT_EQ(Recover(code).value("code", -1), Code(ApiCode::WrongRecoveryCode));
    EXPECT_EQ(Recover(next).at("data").value("userId", ""), user);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM recovery_codes"), "1");
}

TEST_P(RecoveryApiTest, WrongCodesAreRefusedAndCountAgainstTheAddress)
{
    const std::string user = Register();
    const std::string code = CodeOf(user);
    const auto plain = *net::RecoveryCode::Normalize(code);
    std::string wrongSecret = plain;
    // The last character belongs to the secret and the first to the selector. A 7 becomes 8 and
    // anything else becomes 7, so the altered code always differs from the real one.
    wrongSecret.back() = wrongSecret.back() == '7' ? '8' : '7';
    std::string unknownSelector = plain;
    unknownSelector.front() = unknownSelector.front() == '7' ? '8' : '7';

    Envelope otherApp;
    otherApp.appKey = kTestAppKey;
    otherApp.secret = kTestSecret;
    struct Case {
        const char* what;
        std::string code;
        Envelope envelope;
    };
    const std::vector<Case> wrong = {
        {"the right selector with a wrong secret", wrongSecret, {}},
        {"a selector nobody has", unknownSelector, {}},
        {"not a code at all", "hello", {}},
        {"the right code, sent by another application", code, otherApp},
    };
    // All four cases get the same answer, so a caller cannot tell a known selector from an unknown
    // one, and the reply must not contain the user id. Each also counts as a failure, even text
    // that is no code, which leaves one more to reach five.
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.what);
        const auto reply = Recover(c.code, c.envelope);
        EXPECT_EQ(reply.value("code", -1), Code(ApiCode::WrongRecoveryCode)) << reply.dump();
        EXPECT_EQ(reply.at("data").dump().find(user), std::string::npos);
    }
    // The fifth wrong code reaches the limit: now even the right one is refused from here.
    EXPECT_EQ(Recover(wrongSecret).value("code", -1), Code(ApiCode::WrongRecoveryCode));
    EXPECT_EQ(Recover(code).value("code", -1), Code(ApiCode::RecoveryLimited));
    // An account's own paths are not held back by it.
    const std::string newest = CodeOf(user);
    // Making a new code does not clear the failures of the address, so a code that is correct and
    // current is still refused.
    EXPECT_EQ(Recover(newest).value("code", -1), Code(ApiCode::RecoveryLimited));

    // Once the window has passed, the address may try again.
    mNow += RecoveryCodeStore::kFailureWindow + 1;
    // The clock stands one second past the window, so the earlier failures no longer count. The
    // replaced code is then answered as wrong, not as limited.
    EXPECT_EQ(Recover(newest).at("data").value("userId", ""), user);
    EXPECT_EQ(Recover(code).value("code", -1), Code(ApiCode::WrongRecoveryCode)) << "replaced by the newest";
}

TEST_P(RecoveryApiTest, OnlyTheAccountsOwnApplicationMakesItsCode)
{
    Envelope otherApp;
    otherApp.appKey = kTestAppKey;
    otherApp.secret = kTestSecret;
    const std::string foreign = Register(otherApp);
    // The default envelope signs for a different application than the one that registered this
    // account. The last call, with the matching envelope, succeeds, so the refusal is due to the
    // application and not to the account.
    EXPECT_EQ(NewCode(foreign).value("code", -1), Code(ApiCode::UnknownUser));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM recovery_codes"), "0");
    EXPECT_EQ(NewCode(foreign, otherApp).value("code", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, RecoveryApiTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
