#include "server/console/ConsoleFixture.h"
#include "server/rules/RulesFixture.h"
#include "server/store/AuditStore.h"

namespace parkfuse::server::test {
namespace {

// The console over a service whose earning rules hold accounts.
class HeldAccountsPageTest : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        ASSERT_EQ(SignIn(kConsolePassword).status, 303);
    }

    std::shared_ptr<const RuleBook> Rules() override { return std::make_shared<const RuleBook>(TestTables()); }

    // An account that earned its first level-up (twice, when cheating) and asked for $1.
    std::string Withdrawing(bool cheat)
    {
        const std::string user = Register();
        const std::string reward = std::to_string(RulesFixture::LevelReward(2));
        EXPECT_EQ(Change(user, "gems", reward, "increase", "Add_Upgrade_2"), 0);
        if (cheat) {
            EXPECT_EQ(Change(user, "gems", reward, "increase", "Add_Upgrade_2"), 0);
        }
        ++mNow;
        const auto reply = Get("/api/extApi/h5/withdraw",
            {{"productId", "3"}, {"countryId", "1"}, {"phone", "5550100"}, {"email", "a@b.cd"}}, user);
        EXPECT_EQ(reply.value("code", -1), 0) << "a held account's withdrawal is accepted: " << reply.dump();
        return user;
    }

    std::string Status(int64_t id)
    {
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare("SELECT status FROM withdrawals WHERE id = ?");
        row.Bind(1, id);
        return row.Step() ? row.Text(0) : "";
    }

    static std::string Notice(const Page& page)
    {
        auto params = net::QueryText::Parse(page.location.substr(page.location.find('?') + 1));
        return params ? ConsoleRequest::Value(*params, "notice") : "";
    }

    // The part of a page from a marker to the end of its row.
    static std::string Row(const std::string& html, const std::string& marker)
    {
        const size_t at = html.find(marker);
        return at == std::string::npos ? std::string() : html.substr(at, html.find("</tr>", at) - at);
    }
};

TEST_P(HeldAccountsPageTest, AHeldAccountsWithdrawalWaitsUntilTheOperatorClearsIt)
{
    const std::string honest = Withdrawing(false);
    const int64_t honestId = LatestWithdrawalId();
    const std::string cheat = Withdrawing(true);
    const int64_t cheatId = LatestWithdrawalId();

    const Page queue = GetPage("/withdrawals", mSession);
    const std::string cheatRow = Row(queue.body, "id=\"w" + std::to_string(cheatId) + "\"");
    const std::string honestRow = Row(queue.body, "id=\"w" + std::to_string(honestId) + "\"");
    EXPECT_NE(cheatRow.find(">held</a>"), std::string::npos) << cheatRow;
    EXPECT_EQ(cheatRow.find("value=\"approve\""), std::string::npos) << "no approval offered";
    EXPECT_NE(cheatRow.find("value=\"reject\""), std::string::npos);
    EXPECT_EQ(honestRow.find(">held</a>"), std::string::npos) << honestRow;
    EXPECT_NE(honestRow.find("value=\"approve\""), std::string::npos);

    const Page refused = Act("/withdrawals", {{"do", "approve"}, {"id", std::to_string(cheatId)}});
    EXPECT_NE(Notice(refused).find("waits: its account is held"), std::string::npos) << Notice(refused);
    EXPECT_EQ(Status(cheatId), "pending");
    EXPECT_EQ(Act("/withdrawals", {{"do", "approve"}, {"id", std::to_string(honestId)}}).status, 303);
    EXPECT_EQ(Status(honestId), "approved");

    const Page holds = GetPage("/holds", mSession);
    EXPECT_NE(holds.body.find("Held: 1"), std::string::npos);
    EXPECT_EQ(holds.body.find(honest), std::string::npos) << "an honest account is not listed";
    const std::string evidence = Row(holds.body, "<td>level-up twice</td>");
    EXPECT_NE(evidence.find("<td>Add_Upgrade_2</td>"), std::string::npos) << evidence;
    EXPECT_NE(evidence.find("<td class=\"n\">1</td>"), std::string::npos) << "once: " << evidence;
    EXPECT_NE(holds.body.find("1 (100 gems)"), std::string::npos) << "the waiting withdrawal";
    EXPECT_NE(GetPage("/", mSession).body.find("<b>1</b><span>accounts held</span>"), std::string::npos);
    EXPECT_NE(GetPage("/accounts?q=" + cheat, mSession).body.find("Earning rules: held"), std::string::npos);

    const Page cleared = Act("/holds", {{"do", "clear"}, {"user", cheat}});
    EXPECT_EQ(Notice(cleared), "Account " + cheat + " cleared; its withdrawals can be approved.");
    EXPECT_EQ(AuditStore(*mDatabase).Latest(1).at(0).action, "clear held account");
    EXPECT_EQ(Notice(Act("/holds", {{"do", "clear"}, {"user", cheat}})),
        "Account " + cheat + " was decided already (or is not held).");
    EXPECT_NE(GetPage("/holds", mSession).body.find("Held: 0"), std::string::npos);
    EXPECT_EQ(Act("/withdrawals", {{"do", "approve"}, {"id", std::to_string(cheatId)}}).status, 303);
    EXPECT_EQ(Status(cheatId), "approved");
}

TEST_P(HeldAccountsPageTest, ABlockedAccountIsRefusedItsRequestsRejectedAndAClearLiftsTheBlock)
{
    const std::string cheat = Withdrawing(true);
    const int64_t id = LatestWithdrawalId();
    EXPECT_EQ(Notice(Act("/holds", {{"do", "block"}, {"user", cheat}})), "Account " + cheat + " blocked.");
    EXPECT_EQ(Get("/api/extApi/sign/user/data/query", {{"dataKey", "gems"}}, cheat).value("code", -1), 1202)
        << "on the black list";
    EXPECT_NE(Notice(Act("/withdrawals", {{"do", "approve"}, {"id", std::to_string(id)}})).find("held"),
        std::string::npos);
    EXPECT_EQ(Act("/withdrawals", {{"do", "reject"}, {"id", std::to_string(id)}}).status, 303);
    EXPECT_EQ(Status(id), "rejected");

    const std::string decided = Row(GetPage("/holds", mSession).body, cheat + "</a></td>");
    EXPECT_NE(decided.find(">blocked</span>"), std::string::npos) << decided;
    EXPECT_NE(decided.find("value=\"clear\""), std::string::npos) << decided;
    EXPECT_EQ(Act("/holds", {{"do", "clear"}, {"user", cheat}}).status, 303);
    EXPECT_EQ(Get("/api/extApi/sign/user/data/query", {{"dataKey", "gems"}}, cheat).value("code", -1), 0);
    EXPECT_EQ(Notice(Act("/holds", {{"do", "ban"}, {"user", cheat}})), "Unknown change.");
}

TEST_P(HeldAccountsPageTest, TheSettingsPageSwitchesEachApplicationsRules)
{
    const Page page = GetPage("/settings", mSession);
    EXPECT_NE(page.body.find("name=\"action_" + std::string(kAppKey) + "\""), std::string::npos);
    EXPECT_NE(page.body.find("name=\"on_" + std::string(kTestAppKey) + "\""), std::string::npos);
    const Page saved = Act("/settings", {{"do", "rules"}, {"action_" + std::string(kAppKey), "refuse"},
                                            {"on_" + std::string(kTestAppKey), "off"}});
    EXPECT_EQ(Notice(saved), "Saved the earning rules of " + std::string(kAppKey) + ", " + kTestAppKey + ".");
    RuleSettingsStore store(*mDatabase);
    EXPECT_EQ(store.Of(kAppKey).action, RuleSettings::Action::Refuse);
    EXPECT_TRUE(store.Of(kAppKey).on);
    EXPECT_FALSE(store.Of(kTestAppKey).on);
    EXPECT_EQ(AuditStore(*mDatabase).Latest(1).at(0).action, "set earning rules");
    EXPECT_TRUE(Notice(Act("/settings", {{"do", "rules"}, {"action_" + std::string(kAppKey), "maybe"}})).find("Not saved")
        == 0);

    // Refused now: the cheat's second claim changes nothing.
    const std::string user = Register();
    const std::string reward = std::to_string(RulesFixture::LevelReward(2));
    EXPECT_EQ(Change(user, "gems", reward, "increase", "Add_Upgrade_2"), 0);
    EXPECT_EQ(Change(user, "gems", reward, "increase", "Add_Upgrade_2"), 1307);
    EXPECT_DOUBLE_EQ(Balance(user, "gems"), RulesFixture::LevelReward(2));
}

INSTANTIATE_TEST_SUITE_P(Stores, HeldAccountsPageTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
