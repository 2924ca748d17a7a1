/*
 * Runs the server as a separate process and checks its earning rules from both ends: game requests
 * go in through GameClient, and the results are read from the console's HTML pages or the admin
 * command's output. The first test sends rule-breaking credits for several accounts, then a
 * withdrawal for each, and matches withdrawal rows and hold sections back to those accounts. The
 * second covers a failed start, then changes the rules per application in a database that the
 * restarted server opens again. Console signs in when constructed, so a page can be fetched right
 * after, and the console's address comes from a line the server prints.
 */
#include "GameClient.h"
#include "ServerProcess.h"

#include "server/rules/GameTables.h"
#include "server/seed/Seed.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace parkfuse::test {
namespace {

using nlohmann::json;

// Goes to the server through its environment and into the login form unescaped, so it must keep to
// characters that need no URL encoding.
constexpr const char* kPassword = "operator-pass-2";
constexpr const char* kChange = "/api/extApi/sign/user/data/change";

// The operator's console of a running server, signed in over plain HTTP.
class Console {
public:
    // Signing in takes two requests: the form's cookie and its csrf value must go back together
    // with the password. A failure at either step does not throw but leaves mSession empty, which
    // SignedIn() reports.
    explicit Console(const std::string& address) : mClient(address)
    {
        const auto form = mClient.Get("/login");
        const std::string cookie = Cookie(form ? form->get_header_value("Set-Cookie") : "");
        httplib::Headers headers{{"Cookie", cookie}};
        const auto signedIn = mClient.Post("/login", headers, "csrf=" + Csrf(form ? form->body : "") + "&password="
            + kPassword, "application/x-www-form-urlencoded");
        // httplib's client does not follow redirects unless told to, so the 303 itself arrives
        // here with the session cookie in its headers.
        if (signedIn && signedIn->status == 303) {
            mSession = Cookie(signedIn->get_header_value("Set-Cookie"));
        }
    }

    bool SignedIn() const { return !mSession.empty(); }

    // A failed request and a status other than 200 both give an empty string. A check that some
    // text is absent would pass on that, so it needs a check for expected text on the same page
    // beside it.
    std::string Page(const std::string& path)
    {
        const auto page = mClient.Get(path, httplib::Headers{{"Cookie", mSession}});
        return page && page->status == 200 ? page->body : std::string();
    }

private:
    // Keeps the name=value pair and drops the attributes: "sid=abc; Path=/" gives "sid=abc".
    // Without a semicolon the whole header is kept.
    static std::string Cookie(const std::string& header) { return header.substr(0, header.find(';')); }
    static std::string Csrf(const std::string& html)
    {
        const std::string marker = "name=\"csrf\" value=\"";
        const size_t at = html.find(marker);
        // The length is the closing quote's position minus the value's start. With the
        // 19-character marker at 0 and the value "ab12", the start is 19, the quote is at 23 and
        // the length is 4.
        return at == std::string::npos ? "" : html.substr(at + marker.size(), html.find('"', at + marker.size()) - at - marker.size());
    }

    httplib::Client mClient;
    std::string mSession;
};

// Waits out the end of a quarter hour, so that two claims sent within a few seconds cannot
// straddle a midnight of any time zone.
void AwayFromAQuarterHour()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Time zone offsets are whole multiples of 15 minutes, so a local midnight falls on a multiple
    // of 900 seconds in UTC.
    const int64_t into = std::chrono::duration_cast<std::chrono::seconds>(now).count() % 900;
    if (into > 880) {
        // At 885 seconds into the quarter this sleeps 16 seconds and ends one second past the
        // boundary. At 880 or less there is no wait, as at least 20 seconds remain.
        std::this_thread::sleep_for(std::chrono::seconds(901 - into));
    }
}

// The real parkfuse-server, its shipped seed and the game's shipped tables: a script that holds
// the test application's key credits what the game could not have paid, asks for a payout, and
// the operator finds the request waiting with the evidence.
TEST(EarningRulesServerTest, ScriptedCheatsHoldTheAccountAndItsWithdrawalWaitsInTheConsole)
{
    testing_support::TempFolder temp;
    const server::AppInfo app = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.at(1);
    // Guards the position used above: if the seed's order changes, the test stops here instead of
    // running against another application.
    ASSERT_EQ(app.currency, "testGold");
    const server::GameTables tables = server::GameTables::Load(PARKFUSE_SOURCE_DIR "/assets/Data");
    ServerProcess server;
    // Port 0 lets the system pick free ports. Start() returns the game's port, while the console's
    // is learned from the printed line below.
    const int port = server.Start({"--listen", "127.0.0.1:0", "--console-listen", "127.0.0.1:0", "--db",
                                      (temp.Path() / "server.sqlite3").string()},
        temp.Path() / "server.log", {std::string("PARKFUSE_CONSOLE_PASSWORD=") + kPassword});
    ASSERT_GT(port, 0);
    const std::string line = server.NextLine();
    ASSERT_EQ(line.rfind("console on ", 0), 0u) << line;

    // Levels count from 1 and the table from 0, so level(2) reads entry 1. The cast makes the text
    // a whole number without decimals.
    const auto level = [&](int n) { return std::to_string(static_cast<int64_t>(tables.levels.at(n - 1).upgradeReward)); };
    const auto sign = [&](size_t row) {
        return std::make_pair("Add_Sign_" + std::to_string(tables.checkins.at(row).day),
            std::to_string(static_cast<int64_t>(tables.checkins.at(row).value)));
    };
    const auto& box = *std::find_if(tables.boxes.begin(), tables.boxes.end(),
        [](const server::GameTables::Reward& row) { return row.type == server::GameTables::kDiamond; });
    const std::string boxSource = "Add_Box_" + std::to_string(box.id);
    const std::string boxValue = std::to_string(static_cast<int64_t>(box.value));
    // `rule` is the text expected in the evidence table. `user` is filled in while the case runs,
    // to find the account's section on the holds page later.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> credits; // source, value
        const char* rule;
        std::string user = {};
    };
    // The order counts: withdrawals are sent in this order, and the rows looked up later are
    // numbered by it.
    std::vector<Case> cases = {
        {"a level-up reward twice", {{"Add_Upgrade_2", level(2)}, {"Add_Upgrade_2", level(2)}}, "level-up twice"},
        {"a level skipped", {{"Add_Upgrade_2", level(2)}, {"Add_Upgrade_5", level(5)}}, "level skipped"},
        {"a sign-in twice a day", {sign(0), sign(1)}, "sign-in twice a day"},
        {"an unknown source", {{"Add_Cheat", "5000"}}, "unknown source"},
        {"a box every second", {{boxSource, boxValue}, {boxSource, boxValue}, {boxSource, boxValue}}, "boxes too fast"},
    };
    GameClient game(port, app);
    AwayFromAQuarterHour();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.user = game.Register();
        ASSERT_FALSE(c.user.empty());
        for (size_t i = 0; i < c.credits.size(); ++i) {
            const json reply = game.Get(kChange, {{"dataKey", app.currency}, {"value", c.credits[i].second},
                {"source", c.credits[i].first}, {"type", "increase"}, {"seq", std::to_string(i + 1)}}, c.user);
            // A credit that breaks a rule still gets code 0, so the reply does not tell the client
            // that the account is being held.
            EXPECT_EQ(reply.value("code", -1), 0) << "answered as the contract says: " << reply.dump();
        }
        const json withdrawal = game.Get("/api/extApi/h5/withdraw",
            {{"productId", "101"}, {"countryId", "1"}, {"phone", "5550100"}, {"email", "p@x.test"}}, c.user);
        EXPECT_EQ(withdrawal.value("code", -1), 0) << "accepted and charged: " << withdrawal.dump();
    }
    // An honest first level-up, for contrast.
    const std::string honest = game.Register();
    // The same credit as in the first case, but sent once, so only the repetition tells the two
    // accounts apart.
    EXPECT_EQ(game.Get(kChange, {{"dataKey", app.currency}, {"value", level(2)}, {"source", "Add_Upgrade_2"},
                  {"type", "increase"}}, honest).value("code", -1), 0);
    EXPECT_EQ(game.Get("/api/extApi/h5/withdraw",
                  {{"productId", "101"}, {"countryId", "1"}, {"phone", "5550100"}, {"email", "p@x.test"}}, honest)
                  .value("code", -1), 0);

    Console console(line.substr(std::string("console on ").size()));
    ASSERT_TRUE(console.SignedIn());
    const std::string queue = console.Page("/withdrawals");
    const std::string holds = console.Page("/holds");
    // The count equals the number of cases, so the honest account is not in it. It also proves
    // that the page was really fetched, which the absence check at the end relies on.
    EXPECT_NE(holds.find("Held: " + std::to_string(cases.size())), std::string::npos);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The database is new, so withdrawal ids start at 1 and case i owns row i + 1: the five
        // cases are w1 to w5 and the honest account is w6.
        const std::string row = "id=\"w" + std::to_string(i + 1) + "\"";
        const size_t at = queue.find(row);
        ASSERT_NE(at, std::string::npos);
        // Cut at the row's end, so that a neighbouring row's "held" link cannot satisfy the check.
        const std::string cells = queue.substr(at, queue.find("</tr>", at) - at);
        EXPECT_NE(cells.find(">held</a>"), std::string::npos) << cells;
        const size_t section = holds.find("id=\"h" + cases[i].user + "\"");
        ASSERT_NE(section, std::string::npos);
        const std::string evidence = holds.substr(section, holds.find("</section>", section) - section);
        EXPECT_NE(evidence.find("<td>" + std::string(cases[i].rule) + "</td>"), std::string::npos) << evidence;
    }
    const size_t honestRow = queue.find("id=\"w" + std::to_string(cases.size() + 1) + "\"");
    ASSERT_NE(honestRow, std::string::npos);
    EXPECT_EQ(queue.substr(honestRow, queue.find("</tr>", honestRow) - honestRow).find(">held</a>"), std::string::npos);
    EXPECT_EQ(holds.find(honest), std::string::npos);
    EXPECT_EQ(server.Terminate(), 0);
}

} // namespace
} // namespace parkfuse::test

namespace parkfuse::test {
namespace {

// The rules need the game's tables: a server that cannot read them does not start, and says why.
TEST(EarningRulesServerTest, TheServerNamesTheTablesItCannotReadAndStopsAndAdminRulesSwitchesThem)
{
    testing_support::TempFolder temp;
    const std::string db = (temp.Path() / "server.sqlite3").string();
    ServerProcess server;
    // Start() gives 0 here because the server ends before it has a port to report. Terminate()
    // then returns the process's own exit code, 1.
    EXPECT_EQ(server.Start({"--listen", "127.0.0.1:0", "--db", db, "--tables", (temp.Path() / "none").string()},
                  temp.Path() / "server.log"),
        0);
    EXPECT_EQ(server.Terminate(), 1);
    std::ifstream log(temp.Path() / "server.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("the game's tables in " + (temp.Path() / "none").string() + ": LevelData.json cannot be read"),
        std::string::npos) << text;

    int code = -1;
    // No server is running at this point: the admin command works on the database file directly.
    // Both applications start with the rules on and the action hold.
    EXPECT_EQ(ServerProcess::Run({"admin", "rules", "--db", db}, &code),
        "38201746150923 rules=on action=hold\n60917283540017 rules=on action=hold\n");
    EXPECT_EQ(ServerProcess::Run({"admin", "rules", "60917283540017", "refuse", "--db", db}, &code),
        "60917283540017 rules=on action=refuse\n");
    // The switch and the action are stored separately, so turning the rules off leaves the action
    // at refuse.
    EXPECT_EQ(ServerProcess::Run({"admin", "rules", "60917283540017", "off", "--db", db}, &code),
        "60917283540017 rules=off action=refuse\n");
    ServerProcess::Run({"admin", "rules", "60917283540017", "sometimes", "--db", db}, &code);
    EXPECT_EQ(code, 1);
    ServerProcess::Run({"admin", "rules", "12345", "on", "--db", db}, &code);
    EXPECT_EQ(code, 1) << "an application the seed does not list";

    // A restart keeps what the operator set; the test application now accepts anything.
    const server::AppInfo app = server::Seed::Load(PARKFUSE_SERVER_SEED).apps.at(1);
    // The same database file carries the settings over, and without --tables the server starts
    // this time. A second log name keeps the first run's log intact.
    const int port = server.Start({"--listen", "127.0.0.1:0", "--console-listen", "127.0.0.1:0", "--db", db},
        temp.Path() / "again.log", {std::string("PARKFUSE_CONSOLE_PASSWORD=") + kPassword});
    ASSERT_GT(port, 0);
    GameClient game(port, app);
    const std::string user = game.Register();
    EXPECT_EQ(game.Get(kChange, {{"dataKey", app.currency}, {"value", "9"}, {"source", "Add_Cheat"},
                  {"type", "increase"}}, user).value("code", -1), 0);
    const std::string line = server.NextLine();
    Console console(line.substr(std::string("console on ").size()));
    // Code 0 alone would not show that the rules are off, since held accounts get it too in the
    // test above. The empty holds list does.
    EXPECT_NE(console.Page("/holds").find("Held: 0"), std::string::npos);
    EXPECT_EQ(server.Terminate(), 0);
}

} // namespace
} // namespace parkfuse::test
