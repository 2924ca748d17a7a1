/*
 * Works the console's pages as a signed-in operator and checks the outcome in the HTML, the stores
 * and the audit log. A change goes through Act and is answered with a redirect whose location
 * carries a notice, and "bad=1" if it was refused, so the tests look there and not only at the
 * status. Two tests let threads race for one withdrawal, one through the pages and one at the
 * store. The last test writes ledger rows by SQL to reach sums that ordinary requests would take
 * far too long to build up.
 */
#include "server/console/ConsoleFixture.h"
#include "server/db/Transaction.h"
#include "server/store/AccountStore.h"
#include "server/store/AuditStore.h"
#include "server/store/CatalogueStore.h"
#include "server/store/PayoutStore.h"
#include "server/store/SettingsStore.h"

#include <limits>
#include <thread>

namespace parkfuse::server::test {
namespace {

class ConsolePagesTest : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        ASSERT_EQ(SignIn(kConsolePassword).status, 303);
    }

    // Reads the column directly, so the result does not depend on what a page claims. An unknown
    // id gives an empty text.
    std::string Status(int64_t id)
    {
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare("SELECT status FROM withdrawals WHERE id = ?");
        row.Bind(1, id);
        return row.Step() ? row.Text(0) : "";
    }

    // The notice a change redirects to, unescaped.
    static std::string Notice(const Page& page)
    {
        const size_t at = page.location.find("notice=");
        if (at == std::string::npos) {
            return {};
        }
        // Only the part after the "?" is parsed, which also undoes the escaping:
        // "?notice=Withdrawal%20%237%20approved." gives "Withdrawal #7 approved."
        auto params = net::QueryText::Parse(page.location.substr(page.location.find('?') + 1));
        return params ? ConsoleRequest::Value(*params, "notice") : "";
    }
};

TEST_P(ConsolePagesTest, ApprovingKeepsTheChargeAndRejectingReturnsIt)
{
    // The 100 gems are charged when the withdrawal is requested. This account is therefore down to
    // 50 before any decision and stays there once approved, while the other goes from 100 to 0 and
    // back to 100 when rejected.
    const std::string paid = AccountWithWithdrawal("150");
    // Each id is read before the next withdrawal is made, as the helper returns the highest one.
    const int64_t paidId = LatestWithdrawalId();
    const std::string refused = AccountWithWithdrawal("100");
    const int64_t refusedId = LatestWithdrawalId();

    const Page queue = GetPage("/withdrawals", mSession);
    ASSERT_EQ(queue.status, 200);
    EXPECT_LT(queue.body.find("id=\"w" + std::to_string(paidId) + "\""),
        queue.body.find("id=\"w" + std::to_string(refusedId) + "\""))
        << "oldest first";

    const Page approved = Act("/withdrawals", {{"do", "approve"}, {"id", std::to_string(paidId)}});
    EXPECT_EQ(approved.status, 303);
    EXPECT_EQ(Notice(approved), "Withdrawal #" + std::to_string(paidId) + " approved.");
    const Page rejected = Act("/withdrawals", {{"do", "reject"}, {"id", std::to_string(refusedId)}});
    EXPECT_EQ(rejected.status, 303);

    EXPECT_EQ(Status(paidId), "approved");
    EXPECT_EQ(Status(refusedId), "rejected");
    EXPECT_DOUBLE_EQ(Balance(paid, "gems"), 50);
    EXPECT_DOUBLE_EQ(Balance(refused, "gems"), 100);
    // The newest entry comes first, so the rejection stands before the approval.
    const auto audit = AuditStore(*mDatabase).Latest(2);
    EXPECT_EQ(audit.at(0).action, "reject withdrawal");
    EXPECT_EQ(audit.at(1).action, "approve withdrawal");

    // The ledger shows the refund with its source.
    const Page account = GetPage("/accounts?q=" + refused, mSession);
    EXPECT_NE(account.body.find("Withdraw_Refund_3"), std::string::npos);
    // With both requests decided, the queue has no row left.
    EXPECT_EQ(GetPage("/withdrawals", mSession).body.find("id=\"w"), std::string::npos);
}

TEST_P(ConsolePagesTest, ARequestIsDecidedOnceEvenWhenOperatorsClickAtOnce)
{
    const std::string user = AccountWithWithdrawal("100");
    const int64_t id = LatestWithdrawalId();
    constexpr int kOperators = 6;
    // Sized beforehand so that each thread writes only its own element and no lock is needed.
    std::vector<Page> replies(kOperators);
    std::vector<std::thread> operators;
    for (int i = 0; i < kOperators; ++i) {
        operators.emplace_back([&, i] {
            // Even numbers reject and odd ones approve, three of each, all with the same session.
            replies[static_cast<size_t>(i)]
                = Act("/withdrawals", {{"do", i % 2 == 0 ? "reject" : "approve"}, {"id", std::to_string(id)}});
        });
    }
    for (auto& thread : operators) {
        thread.join();
    }
    int decided = 0;
    for (const auto& reply : replies) {
        EXPECT_EQ(reply.status, 303);
        // The losers are redirected as well, so only the missing "bad=1" tells the winner's reply
        // apart.
        decided += reply.location.find("bad=1") == std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(decided, 1);
    const std::string status = Status(id);
    // Either decision may win, so the expected balance follows the stored status: 100 gems back
    // after a rejection, 0 after an approval.
    EXPECT_DOUBLE_EQ(Balance(user, "gems"), status == "rejected" ? 100 : 0) << status;
    auto connection = mDatabase->Acquire();
    auto refunds = connection->Prepare("SELECT COUNT(*) FROM ledger WHERE source LIKE 'Withdraw_Refund_%'");
    refunds.Step();
    // Counts the refund rows too, so that a second refund, or one beside an approval, would be
    // seen in the ledger itself.
    EXPECT_EQ(refunds.Int(0), status == "rejected" ? 1 : 0);
    auto entries = connection->Prepare("SELECT COUNT(*) FROM console_audit WHERE action LIKE '% withdrawal'");
    entries.Step();
    // The pattern matches both "approve withdrawal" and "reject withdrawal". One row means that
    // the losing attempts were not logged as decisions.
    EXPECT_EQ(entries.Int(0), 1);
}

// The same race without the console in between, which shows that Decide itself lets a single
// caller through and does not rely on the pages to keep others out.
TEST_P(ConsolePagesTest, StoreDecisionsRaceToOneWinner)
{
    AccountWithWithdrawal("100");
    const int64_t id = LatestWithdrawalId();
    // Atomic because the threads count up at the same time.
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            const auto decision = i % 2 == 0 ? PayoutStore::Decision::Reject : PayoutStore::Decision::Approve;
            if (PayoutStore(*mDatabase).Decide(id, decision, mNow) == PayoutStore::Result::Done) {
                ++done;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(PayoutStore(*mDatabase).Decide(id, PayoutStore::Decision::Approve, mNow), PayoutStore::Result::NotPending);
    // As id is the highest one, id + 1 does not exist. Decide gives the same answer for it as for
    // a request already decided.
    EXPECT_EQ(PayoutStore(*mDatabase).Decide(id + 1, PayoutStore::Decision::Reject, mNow), PayoutStore::Result::NotPending);
}

TEST_P(ConsolePagesTest, BadDecisionsChangeNothing)
{
    AccountWithWithdrawal("100");
    const int64_t id = LatestWithdrawalId();
    // The forms have an id that is not a number, an empty id, an unknown action and no action at
    // all. The last two name the real withdrawal, so its status shows whether anything was done.
    for (const net::QueryParams& form : std::vector<net::QueryParams>{{{"do", "approve"}, {"id", "x"}},
             {{"do", "approve"}, {"id", ""}}, {{"do", "pay"}, {"id", std::to_string(id)}}, {{"id", std::to_string(id)}}}) {
        const Page reply = Act("/withdrawals", form);
        EXPECT_NE(reply.location.find("bad=1"), std::string::npos) << reply.location;
    }
    EXPECT_EQ(Status(id), "pending");
}

TEST_P(ConsolePagesTest, SettingsAreSavedThroughTheStoreAndCheckedByIt)
{
    const Page saved = Act("/settings",
        {{"do", "save"}, {"forceVersion", "1.2.0"}, {"updateUrl", "https://get.test/"}, {"closeGlobalDraw", "true"},
            {"inviteRewardAmount", "75"}});
    EXPECT_EQ(saved.status, 303);
    EXPECT_EQ(saved.location.find("bad=1"), std::string::npos) << saved.location;
    auto settings = SettingsStore(*mDatabase).Load();
    EXPECT_EQ(settings.forceVersion, "1.2.0");
    EXPECT_EQ(settings.updateUrl, "https://get.test/");
    EXPECT_TRUE(settings.closeGlobalDraw);
    EXPECT_EQ(settings.inviteRewardAmount, "75");
    EXPECT_EQ(settings.fillInviteRewardAmount, "20.5") << "fields not sent are kept";

    // Both values are unusable, and both settings must keep what the first save gave them.
    const Page refused = Act("/settings", {{"do", "save"}, {"closeGlobalDraw", "maybe"}, {"inviteRewardAmount", "lots"}});
    EXPECT_NE(refused.location.find("bad=1"), std::string::npos);
    settings = SettingsStore(*mDatabase).Load();
    EXPECT_TRUE(settings.closeGlobalDraw);
    EXPECT_EQ(settings.inviteRewardAmount, "75");

    // Each changed setting has an entry of its own with the old and the new value. The newest is
    // still one of the first save, so the refused one added nothing after it.
    const auto audit = AuditStore(*mDatabase).Latest(10);
    ASSERT_GE(audit.size(), 4u);
    EXPECT_EQ(audit.at(0).action, "set inviteRewardAmount");
    EXPECT_EQ(audit.at(0).detail, "\"50\" -> \"75\"");
    const Page page = GetPage("/settings", mSession);
    EXPECT_NE(page.body.find("value=\"https://get.test/\""), std::string::npos);
}

TEST_P(ConsolePagesTest, AccountsAreFoundByIdOrInviteCodeWithTheirInvitations)
{
    const std::string inviter = Register();
    const std::string invitee = Register();
    // The code is taken from the store, as the invitation and the search by code both need it.
    const std::string code = AccountStore(*mDatabase).Find(inviter)->inviteCode;
    ++mNow;
    ASSERT_EQ(Get("/api/extApi/h5/invite", {{"fromInviteCode", code}}, invitee).value("code", -1), 0);

    const Page byCode = GetPage("/accounts?q=" + code, mSession);
    EXPECT_NE(byCode.body.find("Account " + inviter), std::string::npos);
    EXPECT_NE(byCode.body.find("/accounts?q=" + invitee), std::string::npos) << "the invitation is listed";
    EXPECT_NE(byCode.body.find("Invite_"), std::string::npos) << byCode.body.substr(0, 0);
    const Page byId = GetPage("/accounts?q=" + invitee, mSession);
    EXPECT_NE(byId.body.find("Account " + invitee), std::string::npos);
    // A search without a match is answered with a page that says so.
    EXPECT_NE(GetPage("/accounts?q=nobody", mSession).body.find("No account has"), std::string::npos);

    EXPECT_EQ(Act("/accounts", {{"do", "block"}, {"user", invitee}}).status, 303);
    EXPECT_TRUE(AccountStore(*mDatabase).Find(invitee)->blocked);
    EXPECT_EQ(Act("/accounts", {{"do", "unblock"}, {"user", invitee}}).status, 303);
    EXPECT_FALSE(AccountStore(*mDatabase).Find(invitee)->blocked);
    EXPECT_NE(Act("/accounts", {{"do", "block"}, {"user", "nobody"}}).location.find("bad=1"), std::string::npos);
}

TEST_P(ConsolePagesTest, AdAccountsAndPromotionWeightsAreEdited)
{
    const Page page = GetPage("/ads", mSession);
    EXPECT_NE(page.body.find("name=\"f_Weight\" value=\"5\""), std::string::npos);

    // A field is named "f_" plus the key in the account's JSON, and a dot leads into a nested
    // object: "f_AppID.Android" sets "Android" inside "AppID". The account itself is chosen by its
    // position in the list.
    EXPECT_EQ(Act("/ads", {{"do", "account"}, {"index", "0"}, {"f_Weight", "9"}, {"f_Type", "GoogleAds"},
                              {"f_MaxSuccessCount", "30"}, {"f_MaxFailCount", "3"}, {"f_AppID.Android", "g-app-2"}})
                  .location.find("bad=1"),
        std::string::npos);
    const auto accounts = CatalogueStore(*mDatabase).AdAccounts();
    EXPECT_EQ(accounts.at(0).value("Weight", 0), 9);
    EXPECT_EQ(accounts.at(0)["AppID"].value("Android", ""), "g-app-2");
    EXPECT_EQ(accounts.at(0)["BannerID"].value("IOS", ""), "g-banner-ios") << "fields not sent are kept";
    // A weight that is not a number is refused, and so is a position past the end of the list. The
    // second account's weight is still 3 afterwards.
    EXPECT_NE(Act("/ads", {{"do", "account"}, {"index", "1"}, {"f_Weight", "heavy"}, {"f_Type", "VendorAds"}})
                  .location.find("bad=1"),
        std::string::npos);
    EXPECT_NE(Act("/ads", {{"do", "account"}, {"index", "7"}}).location.find("bad=1"), std::string::npos);
    EXPECT_EQ(CatalogueStore(*mDatabase).AdAccounts().at(1).value("Weight", 0), 3);

    // Promotion entries are chosen by id and not by position: 42 is the second entry of the first
    // group, read back below as at(1). An empty url is accepted.
    EXPECT_EQ(Act("/ads", {{"do", "promotion"}, {"id", "42"}, {"weigh", "7"}, {"url", ""}, {"icon", "https://img.test/c.png"},
                              {"icon_type", "png"}, {"long_url", "https://c.test"}})
                  .location.find("bad=1"),
        std::string::npos);
    const auto ads = CatalogueStore(*mDatabase).Promotions().at(0).ads;
    EXPECT_EQ(ads.at(1).weigh, 7);
    EXPECT_EQ(ads.at(1).longUrl, "https://c.test");
    const auto reply = Get("/api/extApi/new/mutualPush");
    EXPECT_NE(reply.dump().find("https://c.test"), std::string::npos) << "the API serves the edit";
    EXPECT_NE(Act("/ads", {{"do", "promotion"}, {"id", "99"}, {"weigh", "1"}}).location.find("bad=1"), std::string::npos);
    // Entry 41 exists, so it is the negative weight that is refused here, whereas 99 above fails
    // for want of an entry.
    EXPECT_NE(Act("/ads", {{"do", "promotion"}, {"id", "41"}, {"weigh", "-1"}}).location.find("bad=1"), std::string::npos);
    EXPECT_EQ(AuditStore(*mDatabase).Latest(1).at(0).action, "edit promotion entry");
}

TEST_P(ConsolePagesTest, TheOverviewCountsAccountsAndTheDiamondFlow)
{
    // Registers one account, credits 150 gems and asks for a withdrawal of 100. The page counts
    // the 100 as spent although the request is still waiting.
    AccountWithWithdrawal("150");
    const Page page = GetPage("/", mSession);
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<b>1</b><span>accounts"), std::string::npos);
    EXPECT_NE(page.body.find("<b>1</b><span>withdrawals waiting"), std::string::npos);
    EXPECT_NE(page.body.find("<b>150</b><span>diamonds issued today"), std::string::npos);
    EXPECT_NE(page.body.find("<b>100</b><span>diamonds spent today"), std::string::npos);
    EXPECT_NE(page.body.find("<svg"), std::string::npos);
    EXPECT_EQ(page.body.find("http://"), std::string::npos) << "nothing is fetched from outside";
    EXPECT_EQ(page.body.find("https://"), std::string::npos);
}

// A day of credits at the per-request maximum, each taken back at once, sums past 64 bits;
// an imported ledger may even hold the extreme values. The overview still answers, exact
// below the limit and "over" it, with bars inside the chart, and the players' API goes on.
TEST_P(ConsolePagesTest, TheOverviewShowsSumsPastSixtyFourBitsAsOver)
{
    constexpr int64_t kDay = 86'400;
    // Amounts in the ledger are whole thousandths, so this is 10^12 gems. A signed 64-bit sum ends
    // at 9,223,372,036,854,775,807 thousandths, shown as 9223372036854775.807.
    constexpr int64_t kMaxRequest = 1'000'000'000'000'000; // thousandths
    const std::string user = Register();
    // Cuts the time down to the start of its day in UTC, so the rows below fall on the day they
    // are meant for.
    const int64_t today = mNow - mNow % kDay;
    {
        auto connection = mDatabase->Acquire();
        // One transaction for all 18,605 rows spares a commit for each. The block ends before the
        // page is fetched, so the rows are committed and the connection is given back by then.
        Transaction transaction(*connection);
        auto add = [&](int64_t delta, int64_t at) {
            connection->Prepare("INSERT INTO ledger(user_id, currency, delta, source, created_at) VALUES(?, 'gems', ?, 'Level_1', ?)")
                .Bind(1, user)
                .Bind(2, delta)
                .Bind(3, at)
                .Run();
        };
        // 9300 times 10^15 is 9.3 * 10^18, just past the limit of about 9.22 * 10^18. Credits and
        // debits pass it separately, although together they cancel out.
        for (int i = 0; i < 9300; ++i) {
            add(kMaxRequest, today + 1);
            add(-kMaxRequest, today + 2);
        }
        for (int i = 0; i < 3; ++i) {
            // 3 * (10^15 + 123) is 3,000,000,000,000,369 thousandths, which fits and must be shown
            // to the last digit as 3000000000000.369.
            add(kMaxRequest + 123, today - kDay);
        }
        add(std::numeric_limits<int64_t>::max(), today - 2 * kDay);
        // The smallest value is the awkward one: its magnitude is one more than the largest, so it
        // cannot be negated within 64 bits.
        add(std::numeric_limits<int64_t>::min(), today - 2 * kDay);
        transaction.Commit();
    }
    const Page page = GetPage("/", mSession);
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<b>over 9223372036854775.807</b><span>diamonds issued today"), std::string::npos);
    EXPECT_NE(page.body.find("<b>over 9223372036854775.807</b><span>diamonds spent today"), std::string::npos);
    EXPECT_NE(page.body.find(": 3000000000000.369</title>"), std::string::npos) << "yesterday, exact";
    EXPECT_NE(page.body.find(": over 9223372036854775.807</title>"), std::string::npos);
    // The short form is cut and not rounded: 9223.37 becomes 9223.3, so "over" remains true.
    EXPECT_NE(page.body.find("class=\"v\">over 9223.3T</text>"), std::string::npos) << "short above the bar";
    EXPECT_NE(page.body.find("class=\"v\">3.0T</text>"), std::string::npos);
    size_t bars = 0;
    for (size_t at = page.body.find(" height=\""); at != std::string::npos; at = page.body.find(" height=\"", at + 1)) {
        // The text searched for is 9 characters long, so the number starts there, and stoi stops
        // at the closing quote.
        const int height = std::stoi(page.body.substr(at + 9));
        EXPECT_GE(height, 0);
        EXPECT_LE(height, 150);
        ++bars;
    }
    // Also makes sure that the loop found the bars at all, as it would pass without a single
    // match.
    EXPECT_EQ(bars, 3u * 14u);
    EXPECT_EQ(Change(user, "gems", "5", "increase"), 0);
    // The balance is 5 although yesterday's rows do not cancel out, because the rows above went
    // into the ledger alone.
    EXPECT_EQ(Balance(user, "gems"), 5);
}

INSTANTIATE_TEST_SUITE_P(Stores, ConsolePagesTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
