/*
 * Checks who gets into the console: password hashes, sign-in, session expiry, CSRF tokens, the
 * wait after wrong passwords and the refusals made before a page is reached. The fixture does not
 * sign in by itself, so a test that needs a session calls SignIn, which fills mSession and mCsrf.
 * The console reads its time from mNow, so expiry and waits are reached by moving that value
 * instead of sleeping. Where the fixture's helpers are too narrow, a test calls ConsoleHandler
 * directly to choose the peer address, or uses a bare HTTP client to send requests the helpers
 * cannot.
 */
#include "server/console/ConsoleFixture.h"
#include "server/console/ConsoleHandler.h"
#include "server/console/LoginLimiter.h"
#include "server/console/PasswordHash.h"
#include "server/store/AccountStore.h"
#include "server/store/AuditStore.h"
#include "server/store/SettingsStore.h"

#include <functional>

namespace parkfuse::server::test {
namespace {

using ConsoleAccessTest = ConsoleFixture;

TEST(PasswordHashTest, VerifiesOnlyTheRightPasswordAndSaltsEveryHash)
{
    const std::string hash = PasswordHash::Make("s3cret-pass", 1000);
    EXPECT_EQ(hash.rfind("pbkdf2-sha256$1000$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("s3cret"), std::string::npos);
    EXPECT_TRUE(PasswordHash::Verify("s3cret-pass", hash));
    EXPECT_FALSE(PasswordHash::Verify("s3cret-pasS", hash));
    EXPECT_FALSE(PasswordHash::Verify("", hash));
    // Hashing the same password again must give a different text, which a fresh salt for each call
    // brings about.
    EXPECT_NE(PasswordHash::Make("s3cret-pass", 1000), hash);
    // Covers an empty text, a bare password, salt and hash of one byte, another scheme, zero
    // iterations and a count that is not a number. Verify has to answer false to each; an
    // exception would fail the test too.
    for (const char* broken : {"", "s3cret-pass", "pbkdf2-sha256$1000$00$00", "md5$1000$0011$0011",
             "pbkdf2-sha256$0$00112233445566778899aabbccddeeff$00", "pbkdf2-sha256$x$00$00"}) {
        EXPECT_FALSE(PasswordHash::Verify("s3cret-pass", broken)) << broken;
    }
}

TEST_P(ConsoleAccessTest, WithoutAPasswordThereIsNoConsole)
{
    // Replaces the console that SetUp started with one that has no password. mConsolePort changes
    // with it, so the requests below reach the new one.
    StartConsole("");
    EXPECT_EQ(GetPage("/").status, 404);
    EXPECT_EQ(GetPage("/login").status, 404);
    EXPECT_EQ(PostForm("/login", {{"password", ""}}).status, 404);
    EXPECT_EQ(PostForm("/login", {{"password", kConsolePassword}}).status, 404);
}

TEST_P(ConsoleAccessTest, SignsInWithTheRightPasswordIntoAnExpiringStrictCookie)
{
    EXPECT_EQ(GetPage("/").status, 303);
    EXPECT_EQ(GetPage("/").location, "/login");

    const Page reply = SignIn(kConsolePassword);
    ASSERT_EQ(reply.status, 303);
    EXPECT_EQ(reply.location, "/");
    std::string cookie;
    // A reply can set several cookies, so the session's is picked by name. If it is absent, the
    // text stays empty and the checks below fail.
    for (const auto& value : reply.cookies) {
        if (value.rfind("pf_console=", 0) == 0) {
            cookie = value;
        }
    }
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("Max-Age=" + std::to_string(ConsoleHandler::kSessionLifetime)), std::string::npos) << cookie;

    const Page overview = GetPage("/", mSession);
    EXPECT_EQ(overview.status, 200);
    EXPECT_NE(overview.body.find("Overview"), std::string::npos);
    EXPECT_FALSE(mCsrf.empty());
    EXPECT_EQ(AuditStore(*mDatabase).Latest(1).at(0).action, "sign in");
}

TEST_P(ConsoleAccessTest, RefusesWrongPasswordsAndStaleSignInForms)
{
    // SignIn stores a session only on a 303, so mSession is still empty after this.
    EXPECT_EQ(SignIn("wrong").status, 401);
    EXPECT_TRUE(mSession.empty());
    // A form posted without the sign-in cookie (from another site, say) is refused even
    // with the right password.
    const Page form = GetPage("/login");
    // The first post carries the form's token without its cookie, the second the cookie without
    // the token. Both fail, so sign-in needs the pair.
    EXPECT_EQ(PostForm("/login", {{"csrf", CsrfOf(form.body)}, {"password", kConsolePassword}}).status, 403);
    EXPECT_EQ(PostForm("/login", {{"password", kConsolePassword}}, CookiePair(form, "pf_login")).status, 403);
}

TEST_P(ConsoleAccessTest, ChangesNeedTheSessionAndItsCsrfToken)
{
    const std::string user = Register();
    ASSERT_EQ(SignIn(kConsolePassword).status, 303);
    const net::QueryParams block{{"do", "block"}, {"user", user}};

    struct Case {
        const char* what;
        std::string cookie;
        std::string csrf;
    };
    // Each row spoils one thing and keeps the other valid. The wrong token has the right length
    // and the short one is a true prefix, so neither a length check nor a comparison of the
    // leading characters would be enough to refuse them both.
    const std::vector<Case> refused{
        {"no session", "", mCsrf},
        {"unknown session", "pf_console=0123456789abcdef0123456789abcdef", mCsrf},
        {"no token", mSession, ""},
        {"wrong token", mSession, std::string(mCsrf.size(), 'a')},
        {"short token", mSession, mCsrf.substr(0, 8)},
    };
    for (const auto& attempt : refused) {
        net::QueryParams form = block;
        // An empty token stands for a form without the field, not for a field with an empty value.
        if (!attempt.csrf.empty()) {
            form.emplace_back("csrf", attempt.csrf);
        }
        EXPECT_EQ(PostForm("/accounts", form, attempt.cookie).status, 403) << attempt.what;
        // Read from the store itself, so a block carried out in spite of the 403 would show.
        EXPECT_FALSE(AccountStore(*mDatabase).Find(user)->blocked) << attempt.what;
    }
    // The same form passes with the matching cookie and token, which shows that the refusals above
    // were not caused by its other fields.
    const Page done = Act("/accounts", block);
    EXPECT_EQ(done.status, 303);
    EXPECT_TRUE(AccountStore(*mDatabase).Find(user)->blocked);
    const auto entry = AuditStore(*mDatabase).Latest(1).at(0);
    EXPECT_EQ(entry.action, "block");
    EXPECT_EQ(entry.detail, "account " + user);
    EXPECT_EQ(entry.at, mNow.load());
    EXPECT_FALSE(entry.session.empty());
    EXPECT_EQ(mSession.find(entry.session), std::string::npos) << "the audit log never holds the cookie";
}

TEST_P(ConsoleAccessTest, AnExpiredOrSignedOutSessionIsRefused)
{
    ASSERT_EQ(SignIn(kConsolePassword).status, 303);
    // The lifetime's end is exclusive: a session is good one second before it and refused exactly
    // at it. The page fetched in between does not prolong the session, or the next request would
    // still succeed.
    mNow += ConsoleHandler::kSessionLifetime - 1;
    EXPECT_EQ(GetPage("/settings", mSession).status, 200);
    mNow += 1;
    EXPECT_EQ(GetPage("/settings", mSession).status, 303);
    // A page asked for with a dead session redirects to sign-in, but a change is answered with 403
    // and not carried out.
    EXPECT_EQ(Act("/settings", {{"do", "save"}, {"forceVersion", "9.9.9"}}).status, 403);
    EXPECT_EQ(SettingsStore(*mDatabase).Load().forceVersion, "");

    ASSERT_EQ(SignIn(kConsolePassword).status, 303);
    EXPECT_EQ(Act("/logout", {}).status, 303);
    // mSession still holds the old cookie, as nothing in the fixture clears it. The redirect
    // therefore shows that the server has ended the session, not merely asked the browser to drop
    // its cookie.
    EXPECT_EQ(GetPage("/", mSession).status, 303);
}

TEST_P(ConsoleAccessTest, ABurstOfWrongPasswordsBlocksSignInForAWhile)
{
    for (int64_t i = 0; i < LoginLimiter::kFreeFailures; ++i) {
        EXPECT_EQ(SignIn("guess-" + std::to_string(i)).status, 401);
    }
    // Even the right password is refused during the wait, so a guesser learns nothing from the
    // answer.
    const Page refused = SignIn(kConsolePassword);
    EXPECT_EQ(refused.status, 429);
    EXPECT_NE(refused.body.find("try again in 1 s"), std::string::npos);
    EXPECT_TRUE(mSession.empty());
    // Moves the clock by exactly the wait, after which an attempt is judged again. One more
    // failure raises the count to kFreeFailures + 1 and the wait from 1 s to twice that, hence the
    // second, longer step.
    mNow += LoginLimiter::WaitAfter(LoginLimiter::kFreeFailures);
    EXPECT_EQ(SignIn("guess-again").status, 401);
    EXPECT_EQ(SignIn(kConsolePassword).status, 429) << "the wait has doubled";
    mNow += LoginLimiter::WaitAfter(LoginLimiter::kFreeFailures + 1);
    EXPECT_EQ(SignIn(kConsolePassword).status, 303);

    // Every failure is in the audit log with its address and time, never what was typed.
    int failures = 0;
    for (const auto& entry : AuditStore(*mDatabase).Latest(20)) {
        if (entry.action == "sign-in failed") {
            ++failures;
            EXPECT_EQ(entry.detail, "from 127.0.0.1");
            EXPECT_GE(entry.at, kNow);
        }
        EXPECT_EQ(entry.detail.find("guess"), std::string::npos);
    }
    // The free failures plus "guess-again" make the count. The attempts answered with 429 are not
    // recorded as failures.
    EXPECT_EQ(failures, LoginLimiter::kFreeFailures + 1);
    EXPECT_EQ(AuditStore(*mDatabase).Latest(1).at(0).detail, "from 127.0.0.1");
}

// The limit is per address: a guesser's failures make only the guesser wait, and the
// operator signs in from elsewhere at once.
TEST_P(ConsoleAccessTest, AGuesserWaitsAloneWhileTheOperatorSignsIn)
{
    // A handler called directly, since over HTTP every request of this test would come from
    // 127.0.0.1. It shares the fixture's clock, which stands still here, so no wait runs out
    // during the test.
    ConsoleHandler handler(*mDatabase, PasswordHash::Make(kConsolePassword, 1000), [this] { return mNow.load(); });
    // Does what SignIn does, but for a chosen peer. The token is taken from the cookie instead of
    // the HTML: "pf_login=abc; Path=/" is cut to "pf_login=abc", and "abc" is sent as csrf.
    // Without a cookie, find returns npos, adding 1 wraps to 0, and the token is empty.
    auto signIn = [&handler](const std::string& peer, const std::string& password) {
        HttpCall form;
        form.target = "/login";
        form.peer = peer;
        const HttpAnswer page = handler.Serve(form);
        std::string cookie;
        for (const auto& [name, value] : page.headers) {
            if (name == "Set-Cookie" && value.rfind("pf_login=", 0) == 0) {
                cookie = value.substr(0, value.find(';'));
            }
        }
        HttpCall post;
        post.post = true;
        post.target = "/login";
        post.peer = peer;
        post.cookie = cookie;
        post.body = net::QueryText::Join({{"csrf", cookie.substr(cookie.find('=') + 1)}, {"password", password}});
        return handler.Serve(post).status;
    };
    // The statuses are ignored, because a guess may be answered with 401 or, once the free
    // failures are used up, with 429.
    for (int i = 0; i < 8; ++i) {
        signIn("203.0.113.9", "guess-" + std::to_string(i));
    }
    EXPECT_EQ(signIn("203.0.113.9", kConsolePassword), 429);
    EXPECT_EQ(signIn("198.51.100.1", kConsolePassword), 303);
    // A single typo counts against the operator's address only and stays within the free failures,
    // so the next sign-in works while the guesser still waits.
    EXPECT_EQ(signIn("198.51.100.1", "typo"), 401);
    EXPECT_EQ(signIn("198.51.100.1", kConsolePassword), 303);
    EXPECT_EQ(signIn("203.0.113.9", kConsolePassword), 429);
}

TEST_P(ConsoleAccessTest, PagesEscapeWhatTheyShow)
{
    ASSERT_EQ(SignIn(kConsolePassword).status, 303);
    // The query decodes to a script element, which the page repeats as the text searched for. It
    // must come back with its angle brackets escaped.
    const Page page = GetPage("/accounts?q=%3Cscript%3Ealert(1)%3C%2Fscript%3E", mSession);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body.find("<script>alert"), std::string::npos);
    EXPECT_NE(page.body.find("&lt;script&gt;alert(1)"), std::string::npos);
    EXPECT_EQ(GetPage("/nowhere", mSession).status, 404);
}

// What the console's front refuses before the console sees it is a page of the console all
// the same: its frame, its headers against framing and outside content, no JSON.
TEST_P(ConsoleAccessTest, TheFrontsRefusalsAreConsolePagesWithItsHeaders)
{
    // Declared before the cases because the first lambda captures it by reference.
    const httplib::Headers many = ManyHeaderFields();
    struct Case {
        std::string what;
        std::function<httplib::Result(httplib::Client&)> send;
        int status;
    };
    // None of these requests carries a session, so the expected statuses come before any question
    // of sign-in. The form is 71,680 bytes long, and the header name with a space in it is not
    // valid HTTP.
    const std::vector<Case> cases{
        {"too many fields", [&](httplib::Client& client) { return client.Get("/", many); }, 431},
        {"form too large",
            [](httplib::Client& client) {
                return client.Post("/settings", std::string(70 * 1024, 'f'), "application/x-www-form-urlencoded");
            },
            413},
        {"unreadable", [](httplib::Client& client) { return client.Get("/", {{"Bad Name", "x"}}); }, 400},
        {"not a method served", [](httplib::Client& client) { return client.Delete("/"); }, 404},
    };
    for (const auto& c : cases) {
        // A new client for each case keeps a connection closed by one refusal from affecting the
        // next.
        httplib::Client client("127.0.0.1", mConsolePort);
        const auto reply = c.send(client);
        // Fatal, because the lines below dereference the reply.
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, c.status) << c.what;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8") << c.what;
        EXPECT_EQ(reply->get_header_value("X-Frame-Options"), "DENY") << c.what;
        EXPECT_NE(reply->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos)
            << c.what;
        EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-store") << c.what;
        EXPECT_NE(reply->body.find("Parkfuse console</h1>"), std::string::npos) << c.what;
        EXPECT_NE(reply->body.find("class=\"notice bad\""), std::string::npos) << c.what;
    }
    // The console still works after all the refusals.
    EXPECT_EQ(SignIn(kConsolePassword).status, 303);
}

INSTANTIATE_TEST_SUITE_P(Stores, ConsoleAccessTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
