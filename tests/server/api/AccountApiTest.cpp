/*
 * Checks accounts through the HTTP interface, once on each store: registration, login, blocking,
 * user info and invitation codes. Tests act through signed requests and compare the JSON replies
 * with values from the fixture's seed. Settings and the blocked flag are instead written straight
 * to the database the running server uses, and the next request must already show them.
 */
#include "server/ServerFixture.h"

#include "server/api/ApiCode.h"
#include "server/store/AccountStore.h"
#include "server/store/SettingsStore.h"

#include <algorithm>
#include <cctype>

namespace parkfuse::server::test {
namespace {

constexpr const char* kLogin = "/api/extApi/sign/user/login";
constexpr const char* kUserInfo = "/api/extApi/h5/userInfo";
constexpr const char* kInvite = "/api/extApi/h5/invite";

class AccountApiTest : public ServerFixture {
protected:
    // Info keeps only the data member and drops the code, so it suits requests that are expected
    // to succeed.
    nlohmann::json Info(const std::string& user) { return Get(kUserInfo, {}, user)["data"]; }
    int Invite(const std::string& user, const std::string& code)
    {
        return Get(kInvite, {{"fromInviteCode", code}}, user).value("code", -1);
    }
};

TEST_P(AccountApiTest, TimeIsTheServiceClockAsText)
{
    const auto reply = Get("/api/extApi/time");
    EXPECT_EQ(reply["code"], 0);
    // Comparing with a string also checks the type, as a JSON number would not be equal to it.
    EXPECT_EQ(reply["data"]["timestamp"], std::to_string(kNow));
}

TEST_P(AccountApiTest, RegistrationGivesUnguessableIdsAndInviteCodes)
{
    std::vector<std::string> codes;
    for (int i = 0; i < 20; ++i) {
        const std::string user = Register();
        ASSERT_EQ(user.size(), 32u);
        // The upper-case check is needed because isxdigit accepts A to F as well.
        EXPECT_TRUE(std::all_of(user.begin(), user.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
        const auto info = Info(user);
        const std::string code = info["inviteCode"];
        EXPECT_EQ(code.size(), 8u);
        EXPECT_EQ(info["inviteUrl"], "https://invite.test/?c=" + code);
        codes.push_back(code);
    }
    // Sorting brings equal codes together, since std::unique drops only neighbouring duplicates;
    // it returns the end only when it dropped none.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end());
}

TEST_P(AccountApiTest, LoginReportsTheSwitches)
{
    const std::string user = Register();
    auto data = Get(kLogin, {}, user)["data"];
    EXPECT_EQ(data["userId"], user);
    EXPECT_EQ(data["inBlackList"], false);
    EXPECT_EQ(data["forceVersion"], "");
    EXPECT_EQ(data["isCloseGlobalDraw"], false);

    // Set returns a value when it refuses a setting, so an empty result means it was stored.
    SettingsStore settings(*mDatabase);
    ASSERT_FALSE(settings.Set("forceVersion", "1.0.10").has_value());
    ASSERT_FALSE(settings.Set("updateUrl", "https://update.test").has_value());
    ASSERT_FALSE(settings.Set("closeGlobalDraw", "true").has_value());
    // Both refusals must leave the stored settings alone: closeGlobalDraw still reads true in the
    // login below.
    EXPECT_TRUE(settings.Set("closeGlobalDraw", "maybe").has_value());
    EXPECT_TRUE(settings.Set("noSuchSetting", "1").has_value());
    data = Get(kLogin, {}, user)["data"];
    EXPECT_EQ(data["forceVersion"], "1.0.10");
    EXPECT_EQ(data["updateUrl"], "https://update.test");
    EXPECT_EQ(data["isCloseGlobalDraw"], true);
}

TEST_P(AccountApiTest, BlackListedAccountLogsInFlaggedAndIsRefusedElsewhere)
{
    const std::string user = Register();
    AccountStore(*mDatabase).SetBlocked(user, true);
    const auto login = Get(kLogin, {}, user);
    EXPECT_EQ(login["code"], 0);
    EXPECT_EQ(login["data"]["inBlackList"], true);
    // Login alone lets a blocked account in, so that the client can learn of the flag. The dataKey
    // goes to all three paths, so that its absence cannot be the reason for a refusal.
    for (const auto& path : {kUserInfo, "/api/extApi/sign/user/data/query", "/api/extApi/h5/products"}) {
        EXPECT_EQ(Get(path, {{"dataKey", "gems"}}, user)["code"], static_cast<int>(ApiCode::Blacklisted)) << path;
    }
    AccountStore(*mDatabase).SetBlocked(user, false);
    EXPECT_EQ(Get(kUserInfo, {}, user)["code"], 0);
}

TEST_P(AccountApiTest, UserInfoHasAllTenMembers)
{
    const std::string user = Register();
    const auto info = Info(user);
    EXPECT_EQ(info["fromInviteCode"], "");
    EXPECT_EQ(info["inviteAmount"], 0);
    EXPECT_EQ(info["inviteReward"], 0);
    EXPECT_EQ(info["appDataParamName"], "Gem");
    EXPECT_EQ(info["appDataParamImg"], "https://img.test/gem.png");
    EXPECT_EQ(info["dataKey"], "gems");
    // The two reward settings come back as the seed's text, while the counters above are numbers.
    EXPECT_EQ(info["inviteRewardAmount"], "50");
    EXPECT_EQ(info["fillInviteRewardAmount"], "20.5");
    // The eight members checked above plus inviteCode and inviteUrl make ten, so a new member must
    // be added here too.
    EXPECT_EQ(info.size(), 10u);

    // The account must be registered with the same app that asks, and the currency follows that
    // app.
    Envelope testApp;
    testApp.appKey = kTestAppKey;
    testApp.secret = kTestSecret;
    EXPECT_EQ(Get(kUserInfo, {}, Register(testApp), testApp)["data"]["dataKey"], "testGold");
}

TEST_P(AccountApiTest, InviteCodeCreditsBothOnceAndRefusesTheRest)
{
    const std::string inviter = Register();
    const std::string invitee = Register();
    const std::string other = Register();
    const std::string code = Info(inviter)["inviteCode"];
    std::string lower = code;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });

    // Neither refusal may use up the single code an account can enter, as the next entry still
    // succeeds.
    EXPECT_EQ(Invite(invitee, "ZZZZZZZZ"), static_cast<int>(ApiCode::InviteUnknownCode));
    EXPECT_EQ(Invite(invitee, Info(invitee)["inviteCode"]), static_cast<int>(ApiCode::InviteOwnCode));
    // A leading space and lower case are forgiven; fromInviteCode below still shows the code in
    // its original form.
    EXPECT_EQ(Invite(invitee, " " + lower), 0);
    ++mNow;
    EXPECT_EQ(Invite(invitee, code), static_cast<int>(ApiCode::InviteAlreadyEntered));
    EXPECT_EQ(Invite(other, code), 0);

    EXPECT_EQ(Info(invitee)["fromInviteCode"], code);
    EXPECT_EQ(Balance(invitee, "gems"), 20.5);
    // The inviter earns 50 for each of two invitees, so 100 in all, while an invitee gets 20.5
    // once.
    EXPECT_EQ(Balance(inviter, "gems"), 100);
    const auto inviterInfo = Info(inviter);
    EXPECT_EQ(inviterInfo["inviteAmount"], 2);
    EXPECT_EQ(inviterInfo["inviteReward"], 100);
    // The missing parameter is reported even though this account has already entered a code.
    EXPECT_EQ(Get(kInvite, {}, invitee)["code"], static_cast<int>(ApiCode::BadRequest));
}

INSTANTIATE_TEST_SUITE_P(Stores, AccountApiTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
