/*
 * Takes the console's HTTP calls, decides whether the caller may go on, and turns what a page
 * returns into an answer. Serve splits the target and catches what is thrown below it; Route
 * handles sign-in, then requires a session, a matching token on posts and a known page, in that
 * order. A GET ends in Show, which renders; a POST ends in Change, which acts and redirects to a
 * GET carrying the notice. mSessions links the steps: Login adds a session, Route looks it up by
 * cookie and sign-out removes it.
 */
#include "server/console/ConsoleHandler.h"

#include "server/console/AccountsPage.h"
#include "server/console/AdsPage.h"
#include "server/console/AuditPage.h"
#include "server/console/ConsoleAnswer.h"
#include "server/console/ConsoleLayout.h"
#include "server/console/HeldAccountsPage.h"
#include "server/console/Html.h"
#include "server/console/OverviewPage.h"
#include "server/console/PasswordHash.h"
#include "server/console/SettingsPage.h"
#include "server/console/WithdrawalsPage.h"
#include "server/db/DatabaseError.h"
#include "server/store/Token.h"

#include <openssl/crypto.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace parkfuse::server {
namespace {

// The value of one cookie in a Cookie field; empty when absent.
std::string CookieValue(std::string_view field, std::string_view name)
{
    // Walks the field pair by pair. With "a=1; pf_console=xyz" the first part does not match, the
    // second loses its leading space and gives xyz. The = must follow the name directly, so
    // pf_console2 is not taken for pf_console; the first match wins.
    while (!field.empty()) {
        const size_t end = field.find(';');
        std::string_view part = field.substr(0, end);
        field = end == std::string_view::npos ? std::string_view() : field.substr(end + 1);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        if (part.size() > name.size() && part.substr(0, name.size()) == name && part[name.size()] == '=') {
            return std::string(part.substr(name.size() + 1));
        }
    }
    return {};
}

// Two empty values never match; otherwise a post with no token and no cookie would pass as equal.
// Sizes are compared first because CRYPTO_memcmp reads the same count from both, and its time does
// not depend on where the bytes differ.
bool SameSecret(std::string_view a, std::string_view b)
{
    return !a.empty() && a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

ConsoleHandler::ConsoleHandler(Database& database, std::string passwordHash, std::function<int64_t()> clock,
    int64_t sessionLifetime)
    : mDatabase(database), mPasswordHash(std::move(passwordHash)), mClock(std::move(clock)), mSessions(sessionLifetime)
{
    mPages.push_back(std::make_unique<OverviewPage>(database));
    mPages.push_back(std::make_unique<AccountsPage>(database));
    mPages.push_back(std::make_unique<WithdrawalsPage>(database));
    mPages.push_back(std::make_unique<HeldAccountsPage>(database));
    mPages.push_back(std::make_unique<SettingsPage>(database));
    mPages.push_back(std::make_unique<AdsPage>(database));
    mPages.push_back(std::make_unique<AuditPage>(database));
}

HttpAnswer ConsoleHandler::Answer(std::string_view target)
{
    HttpCall call;
    call.target = target;
    return Serve(call);
}

HttpAnswer ConsoleHandler::Refusal(int status)
{
    // In the console's frame and with its headers, like every other page of it.
    switch (status) {
    case 413:
        return ConsoleAnswer::Refusal(status, "The form is too large.");
    case 431:
        return ConsoleAnswer::Refusal(status, "The request's head is too large.");
    case 404:
        return ConsoleAnswer::Refusal(status, "No such page.");
    default:
        return ConsoleAnswer::Refusal(status, "The request was not understood.");
    }
}

std::string ConsoleHandler::LoggedName(std::string_view path) const
{
    // The names are taken from mPages, so a page added in the constructor is logged by its own
    // path without a change here.
    const bool known = path == "/login" || path == "/logout"
        || std::any_of(mPages.begin(), mPages.end(), [path](const auto& page) { return page->Path() == path; });
    return known ? std::string(path) : LoggedPath(path);
}

HttpAnswer ConsoleHandler::Serve(const HttpCall& call)
{
    if (mPasswordHash.empty()) {
        return ConsoleAnswer::Refusal(404, "The console is off: no console password is set.");
    }
    // For /accounts?q=u1 the path is /accounts and the query q=u1; with no ? the whole target is
    // the path, as substr clamps npos.
    const size_t mark = call.target.find('?');
    const std::string path = call.target.substr(0, mark);
    auto query = net::QueryText::Parse(mark == std::string::npos ? std::string_view() : std::string_view(call.target).substr(mark + 1));
    if (!query) {
        return ConsoleAnswer::Refusal(400, "The address is malformed.");
    }
    try {
        return Route(call, path, std::move(*query));
    } catch (const DatabaseError& error) {
        // An outage is logged by the database once, not by every request that meets it.
        if (error.IsUnavailable()) {
            return ConsoleAnswer::Refusal(503, "The database cannot be reached just now; nothing was changed.");
        }
        spdlog::error("console {}: {}", LoggedName(path), error.what());
        return ConsoleAnswer::Refusal(500, "The change failed; nothing was changed. The server log has the details.");
    } catch (const std::exception& error) {
        spdlog::error("console {}: {}", LoggedName(path), error.what());
        return ConsoleAnswer::Refusal(500, "The change failed; nothing was changed. The server log has the details.");
    }
}

// The order of the checks matters: /login comes before the session lookup, or nobody could sign
// in, and the token check comes before sign-out and the pages, so that neither can act on a post
// without it.
HttpAnswer ConsoleHandler::Route(const HttpCall& call, const std::string& path, net::QueryParams query)
{
    auto form = net::QueryText::Parse(call.body);
    if (!form) {
        return ConsoleAnswer::Refusal(400, "The form is malformed.");
    }
    if (path == "/login") {
        return call.post ? Login(call, *form) : LoginPage(200, {});
    }
    const int64_t now = mClock();
    const auto session = mSessions.Find(CookieValue(call.cookie, kSessionCookie), now);
    // A browser opening a page is led to sign-in, but a post is refused outright, since the
    // redirect would drop its form.
    if (!session) {
        return call.post ? ConsoleAnswer::Refusal(403, "Not signed in, or the session has expired.")
                         : ConsoleAnswer::Redirect("/login");
    }
    // A GET is not checked for the token, so a page's Render must not change data.
    if (call.post && !SameSecret(ConsoleRequest::Value(*form, "csrf"), session->csrf)) {
        return ConsoleAnswer::Refusal(403, "The form's token is missing or stale; reload the page and try again.");
    }
    // Only a post signs out; a GET of /logout goes on to the page lookup.
    if (call.post && path == "/logout") {
        mSessions.Remove(session->token);
        AuditStore(mDatabase).Record({now, session->id, "sign out", ""});
        HttpAnswer answer = ConsoleAnswer::Redirect("/login");
        answer.headers.emplace_back("Set-Cookie", ConsoleAnswer::Cookie(kSessionCookie, "", 0));
        return answer;
    }
    ConsolePage* page = Find(path);
    if (page == nullptr) {
        return ConsoleAnswer::Refusal(404, "No such page.");
    }
    ConsoleRequest request{path, std::move(query), std::move(*form), *session, now};
    return call.post ? Change(*page, request) : Show(*page, request);
}

ConsolePage* ConsoleHandler::Find(std::string_view path)
{
    for (const auto& page : mPages) {
        if (page->Path() == path) {
            return page.get();
        }
    }
    return nullptr;
}

HttpAnswer ConsoleHandler::Show(ConsolePage& page, ConsoleRequest& request)
{
    // The notice and the bad flag are the values Change put into its redirect.
    const std::string notice = request.Query("notice");
    ConsoleLayout::Frame frame;
    frame.title = page.Title();
    frame.active = page.Path();
    frame.csrf = request.session.csrf;
    frame.notice = notice;
    frame.failure = request.Query("bad") == "1";
    return ConsoleAnswer::Page(200, ConsoleLayout::Page(frame, page.Render(request)));
}

HttpAnswer ConsoleHandler::Change(ConsolePage& page, ConsoleRequest& request)
{
    const ConsoleOutcome outcome = page.Act(request);
    std::string back = outcome.back.empty() ? std::string(page.Path()) : outcome.back;
    // The way back may already have a query: /accounts?q=u1 is continued with &, /ads with ?. The
    // redirect makes the browser load the page with GET, so reloading it does not send the form
    // again.
    back += back.find('?') == std::string::npos ? "?" : "&";
    back += "notice=" + net::QueryText::Escape(outcome.notice) + (outcome.failure ? "&bad=1" : "");
    return ConsoleAnswer::Redirect(back);
}

HttpAnswer ConsoleHandler::LoginPage(int status, std::string_view notice)
{
    // The sign-in form carries a token of its own, matched against a cookie, so that no other
    // site can sign a browser in.
    const std::string token = Token::UserId();
    // frame.csrf stays empty, which makes ConsoleLayout::Page leave out the navigation. A notice
    // passed to this page is a refusal, so its mere presence marks the frame as a failure.
    ConsoleLayout::Frame frame;
    frame.title = "Sign in";
    frame.notice = notice;
    frame.failure = !notice.empty();
    const std::string body = "<section class=\"panel login\"><h2>Sign in</h2><form method=\"post\" action=\"/login\">"
        + ConsoleLayout::CsrfField(token)
        + "<label>Console password<input type=\"password\" name=\"password\" autocomplete=\"current-password\" "
          "autofocus required></label><button class=\"go\" type=\"submit\">Sign in</button></form></section>";
    HttpAnswer answer = ConsoleAnswer::Page(status, ConsoleLayout::Page(frame, body));
    // The cookie lasts 600 seconds: a form left open for longer fails Login's token check and is
    // replaced with a new one.
    answer.headers.emplace_back("Set-Cookie", ConsoleAnswer::Cookie(kLoginCookie, token, 600));
    return answer;
}

HttpAnswer ConsoleHandler::Login(const HttpCall& call, const net::QueryParams& form)
{
    const int64_t now = mClock();
    const std::string& source = call.peer;
    // Checked first, so while a limit holds even the right password is refused and no further
    // failure is counted.
    if (const auto verdict = mLimiter.Check(source, now); !verdict.allowed) {
        spdlog::info("console sign-in from {} refused for {} s: too many failed attempts{}", source,
            verdict.retryAfter, verdict.global ? " from all addresses" : "");
        HttpAnswer answer = LoginPage(429,
            std::string(verdict.global ? "Too many failed sign-ins of late" : "Too many failed attempts from here")
                + "; try again in " + std::to_string(verdict.retryAfter) + " s.");
        answer.headers.emplace_back("Retry-After", std::to_string(verdict.retryAfter));
        return answer;
    }
    // A stale form is not counted as a failed attempt; only a wrong password is.
    if (!SameSecret(ConsoleRequest::Value(form, "csrf"), CookieValue(call.cookie, kLoginCookie))) {
        return LoginPage(403, "The sign-in form was stale; try again.");
    }
    if (!PasswordHash::Verify(ConsoleRequest::Value(form, "password"), mPasswordHash)) {
        mLimiter.Failed(source, now);
        spdlog::warn("console sign-in from {} failed: wrong password", source);
        // Where and when, never what was typed.
        AuditStore(mDatabase).Record({now, "-", "sign-in failed", "from " + source});
        return LoginPage(401, "Wrong password.");
    }
    mLimiter.Succeeded(source);
    const auto session = mSessions.Create(now);
    spdlog::info("console session {} signed in from {}", session.id, source);
    AuditStore(mDatabase).Record({now, session.id, "sign in", "from " + source});
    HttpAnswer answer = ConsoleAnswer::Redirect("/");
    // The session cookie gets the session table's own lifetime, and the sign-in cookie is removed
    // because its token has done its work.
    answer.headers.emplace_back("Set-Cookie", ConsoleAnswer::Cookie(kSessionCookie, session.token, mSessions.Lifetime()));
    answer.headers.emplace_back("Set-Cookie", ConsoleAnswer::Cookie(kLoginCookie, "", 0));
    return answer;
}

} // namespace parkfuse::server
