/*
 * Runs the server as a separate process and drives its operator console through a real browser
 * while a game client creates the accounts being judged. The fixture starts the server on a fresh
 * database and learns two ports from it, one for the game's API and one for the console. The test
 * then goes in a fixed order: two withdrawals requested, sign-in, one account cleared, one request
 * approved and the other rejected. Balances read back through the game's API confirm what the
 * console's pages reported.
 */
#include "GameClient.h"
#include "ServerProcess.h"
#include "WebDriver.h"

#include "server/seed/Seed.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace parkfuse::test {
namespace {

// Given to the server through its environment and typed into the login form, so both sides must
// use this one constant.
constexpr const char* kPassword = "operator-pass-1";

// Where the pages' pictures stay after the run, for people to look at.
std::filesystem::path ShotFolder()
{
    // Beside the binary folder rather than in the test's temporary folder, so the pictures outlive
    // the fixture.
    const std::filesystem::path folder = std::filesystem::path(PARKFUSE_BIN_DIR) / ".." / "console-screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

class ConsoleBrowserTest : public testing::Test {
protected:
    // Port 0 lets the system pick free ports, so parallel runs don't collide; the real ones come
    // from Start and from the console line the server prints. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override
    {
        const server::Seed seed = server::Seed::Load(PARKFUSE_SERVER_SEED);
        mApp = seed.apps.front();
        mCost = seed.catalogue.products.front().cost;
        mPort = mServer.Start({"--listen", "127.0.0.1:0", "--console-listen", "127.0.0.1:0", "--db",
                                  (mTemp.Path() / "server.sqlite3").string()},
            mTemp.Path() / "server.log", {std::string("PARKFUSE_CONSOLE_PASSWORD=") + kPassword});
        ASSERT_GT(mPort, 0);
        const std::string line = mServer.NextLine();
        ASSERT_EQ(line.rfind("console on http://127.0.0.1:", 0), 0u) << line;
        mConsole = line.substr(std::string("console on ").size());
        // The digits after the last colon are the console's port; it must differ from the game's,
        // which shows that the two listen separately.
        ASSERT_NE(mConsole.substr(mConsole.rfind(':') + 1), std::to_string(mPort));
    }

    // An account with 10000 diamonds more than the $5 product (the seed's first) costs, which asks
    // for it; credited from a source the game never sends, so that the account is held.
    std::string AccountWithWithdrawal(GameClient& game)
    {
        // The withdrawal names product 1 while mCost comes from the seed's first product, so the
        // two must stay the same product for 10000 to be left over. An answer without a code reads
        // as -1 and fails the check.
        const std::string user = game.Register();
        EXPECT_EQ(game.Get("/api/extApi/sign/user/data/change",
                          {{"dataKey", mApp.currency}, {"value", std::to_string(mCost + 10000)}, {"source", "test"},
                           {"type", "increase"}},
                          user)
                      .value("code", -1),
            0);
        EXPECT_EQ(game.Get("/api/extApi/h5/withdraw",
                          {{"productId", "1"}, {"countryId", "1"}, {"phone", "5550100"}, {"email", "p@x.test"}}, user)
                      .value("code", -1),
            0);
        return user;
    }

    // An answer without a value gives -1, which can't be mistaken for an empty balance.
    double Balance(GameClient& game, const std::string& user)
    {
        return game.Get("/api/extApi/sign/user/data/query", {{"dataKey", mApp.currency}}, user)["data"].value("value", -1.0);
    }

    // Waits until the browser's address does (or, with `present` false, does not) hold `part`:
    // a click only starts the navigation, so the page read right after may still be the old one.
    bool WaitForUrl(WebDriver& browser, const std::string& part, bool present = true)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Loops while the finding differs from what is wanted: with `present` false, an address
        // still holding "/login" keeps it waiting. The steady clock keeps the ten seconds
        // unaffected by changes to the system time.
        while ((browser.Url().find(part) != std::string::npos) != present) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    void Shoot(WebDriver& browser, const std::string& name)
    {
        EXPECT_TRUE(browser.Screenshot(ShotFolder() / (name + ".png"))) << name;
    }

    // Members are destroyed in reverse order, so the server object goes before the folder that
    // holds its database and log.
    testing_support::TempFolder mTemp;
    ServerProcess mServer;
    server::AppInfo mApp;
    std::int64_t mCost = 0; // diamonds of the seed's first product, the $5 one
    int mPort = 0;
    std::string mConsole;
};

TEST_F(ConsoleBrowserTest, AnOperatorSignsInAndDecidesWithdrawals)
{
    GameClient game(mPort, mApp);
    // The order matters: on the fresh database the first request becomes #w1 and the second #w2,
    // the ids the page checks below rely on.
    const std::string paid = AccountWithWithdrawal(game);
    const std::string refused = AccountWithWithdrawal(game);
    ASSERT_DOUBLE_EQ(Balance(game, paid), 10000);

    WebDriver browser(mTemp.Path() / "profile");
    ASSERT_EQ(browser.Error(), "");
    browser.Resize(1280, 1000);

    browser.Open(mConsole + "/");
    EXPECT_NE(browser.Url().find("/login"), std::string::npos) << "signed out, the console asks for the password";
    Shoot(browser, "login");
    browser.Type(browser.Find("input[name=password]"), kPassword);
    browser.Click(browser.Find("button[type=submit]"));
    ASSERT_TRUE(WaitForUrl(browser, "/login", false)) << "signing in leaves the login page";
    ASSERT_NE(browser.Find("svg"), "") << "the overview with its charts after signing in";
    Shoot(browser, "overview");

    // Diamonds credited from a source the game never sends hold both accounts: their requests
    // wait, marked, until the operator clears one on the held accounts' page.
    browser.Open(mConsole + "/withdrawals");
    ASSERT_NE(browser.Find("#w1"), "");
    ASSERT_NE(browser.Find("#w2"), "");
    EXPECT_EQ(browser.Find("#w1 button.ok"), "") << "no approval while held";
    EXPECT_EQ(browser.Text(browser.Find("#w1 a.tag")), "held");
    Shoot(browser, "withdrawals");
    browser.Open(mConsole + "/holds");
    ASSERT_NE(browser.Find("#h" + paid), "");
    Shoot(browser, "holds-waiting");
    browser.Click(browser.Find("#h" + paid + " button.ok"));
    EXPECT_TRUE(browser.AcceptDialog()) << "a clear is confirmed first";
    ASSERT_TRUE(WaitForUrl(browser, "notice="));
    EXPECT_EQ(browser.Text(browser.Find("p.notice")), "Account " + paid + " cleared; its withdrawals can be approved.");
    // Loading the list again also drops "notice=" from the address, so the wait after the approval
    // can't be satisfied by the notice of the clear.
    browser.Open(mConsole + "/withdrawals");

    browser.Click(browser.Find("#w1 button.ok"));
    EXPECT_TRUE(browser.AcceptDialog()) << "an approval is confirmed first";
    ASSERT_TRUE(WaitForUrl(browser, "notice="));
    EXPECT_EQ(browser.Text(browser.Find("p.notice")), "Withdrawal #1 approved.");
    // Only the first account was cleared, so this rejects a request whose account is still held.
    browser.Click(browser.Find("#w2 button.no"));
    EXPECT_TRUE(browser.AcceptDialog());
    ASSERT_TRUE(WaitForUrl(browser, "notice="));
    EXPECT_EQ(browser.Text(browser.Find("p.notice")), "Withdrawal #2 rejected; the diamonds are returned.");
    EXPECT_EQ(browser.Find("#w1"), "");
    EXPECT_EQ(browser.Find("#w2"), "");
    Shoot(browser, "withdrawals-decided");

    // The cost is taken when the withdrawal is requested: with a cost of 50000, a credit of 60000
    // drops to 10000. Approval leaves that as it is, while rejection brings it back to 60000.
    EXPECT_DOUBLE_EQ(Balance(game, paid), 10000);
    EXPECT_DOUBLE_EQ(Balance(game, refused), static_cast<double>(mCost + 10000));

    browser.Open(mConsole + "/accounts?q=" + refused);
    EXPECT_NE(browser.Find("form[data-confirm] button.no"), "") << "the block button";
    Shoot(browser, "accounts");
    for (const char* page : {"holds", "settings", "ads", "audit"}) {
        browser.Open(mConsole + "/" + page);
        EXPECT_NE(browser.Find("nav a.on"), "") << page;
        Shoot(browser, page);
    }

    // A phone's screen.
    browser.Resize(390, 844);
    browser.Open(mConsole + "/");
    Shoot(browser, "phone-overview");
    browser.Open(mConsole + "/accounts?q=" + paid);
    Shoot(browser, "phone-accounts");
    EXPECT_EQ(mServer.Terminate(), 0);
}

} // namespace
} // namespace parkfuse::test
