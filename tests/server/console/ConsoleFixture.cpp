/*
 * Runs the operator's console on a thread of its own and talks to it over HTTP as a browser would.
 * GetPage and PostForm open a client for each call and pass the answer through ToPage. SignIn goes
 * through both and keeps the session cookie and its token in mSession and mCsrf, which Act then
 * sends with a change. Act only reads these two, so several threads may call it at once as long as
 * none of them signs in.
 */
#include "server/console/ConsoleFixture.h"

#include "server/console/PasswordHash.h"
#include "server/db/Database.h"

namespace parkfuse::server::test {
namespace {

constexpr const char* kForm = "application/x-www-form-urlencoded";

} // namespace

void ConsoleFixture::SetUp()
{
    ServerFixture::SetUp();
    // Few iterations: the tests sign in often, and the strength of the hash is not their subject.
    StartConsole(PasswordHash::Make(kConsolePassword, 1000));
}

void ConsoleFixture::TearDown()
{
    // The console works on mDatabase and mNow, so it has to end before the base class takes the
    // service down.
    StopConsole();
    ServerFixture::TearDown();
}

void ConsoleFixture::StartConsole(const std::string& passwordHash)
{
    // Allows a second call to replace the console. Assigning to mConsoleServing while it is still
    // joinable would end the program.
    StopConsole();
    mConsole = std::make_unique<ConsoleServer>(*mDatabase, passwordHash, [this] { return mNow.load(); },
        ConsoleServer::FrontOptions({}));
    // Port 0 lets the system pick a free port, and Bind returns the one chosen.
    mConsolePort = mConsole->Bind("127.0.0.1", 0);
    mConsoleServing = std::thread([this] { mConsole->Run(); });
    // Neither a request nor a Stop should arrive before the server is running.
    while (!mConsole->IsRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ConsoleFixture::StopConsole()
{
    if (mConsole) {
        mConsole->Stop();
        // The thread uses mConsole until Run returns, so the server may be destroyed only after
        // the join.
        mConsoleServing.join();
        mConsole.reset();
    }
}

namespace {

template <typename Result>
ConsoleReply ToPage(const Result& result)
{
    ConsoleReply page;
    // Without a reply the test is marked as failed, and the caller gets a page with status 0
    // instead of dereferencing nothing.
    if (!result) {
        ADD_FAILURE() << "no reply from the console";
        return page;
    }
    page.status = result->status;
    page.body = result->body;
    page.location = result->get_header_value("Location");
    const size_t count = result->get_header_value_count("Set-Cookie");
    for (size_t i = 0; i < count; ++i) {
        page.cookies.push_back(result->get_header_value("Set-Cookie", i));
    }
    return page;
}

} // namespace

ConsoleFixture::Page ConsoleFixture::GetPage(const std::string& target, const std::string& cookie)
{
    httplib::Client client("127.0.0.1", mConsolePort);
    httplib::Headers headers;
    if (!cookie.empty()) {
        headers.emplace("Cookie", cookie);
    }
    return ToPage(client.Get(target, headers));
}

ConsoleFixture::Page ConsoleFixture::PostForm(const std::string& target, const net::QueryParams& form, const std::string& cookie)
{
    httplib::Client client("127.0.0.1", mConsolePort);
    httplib::Headers headers;
    if (!cookie.empty()) {
        headers.emplace("Cookie", cookie);
    }
    return ToPage(client.Post(target, headers, net::QueryText::Join(form), kForm));
}

std::string ConsoleFixture::CookiePair(const Page& page, const std::string& name)
{
    // Yields what a browser would send back: "pf_console=abc; HttpOnly" becomes "pf_console=abc".
    // The "=" in the comparison keeps a longer name with the same beginning from matching. The
    // result is empty if there is no such cookie.
    for (const auto& cookie : page.cookies) {
        if (cookie.rfind(name + "=", 0) == 0) {
            return cookie.substr(0, cookie.find(';'));
        }
    }
    return {};
}

std::string ConsoleFixture::CsrfOf(const std::string& html)
{
    const std::string marker = "name=\"csrf\" value=\"";
    const size_t at = html.find(marker);
    if (at == std::string::npos) {
        return {};
    }
    const size_t start = at + marker.size();
    return html.substr(start, html.find('"', start) - start);
}

ConsoleFixture::Page ConsoleFixture::SignIn(const std::string& password)
{
    // The form comes first because its token and its pf_login cookie must be posted together.
    const Page form = GetPage("/login");
    const Page reply = PostForm("/login", {{"csrf", CsrfOf(form.body)}, {"password", password}},
        CookiePair(form, "pf_login"));
    if (reply.status == 303) {
        mSession = CookiePair(reply, "pf_console");
        // The session has a token of its own, read here from the first page after sign-in. After a
        // failed sign-in both members keep their earlier values.
        mCsrf = CsrfOf(GetPage("/", mSession).body);
    }
    return reply;
}

ConsoleFixture::Page ConsoleFixture::Act(const std::string& target, net::QueryParams form)
{
    // The form is taken by value, so the caller's copy does not gain the token.
    form.emplace_back("csrf", mCsrf);
    return PostForm(target, form, mSession);
}

std::string ConsoleFixture::AccountWithWithdrawal(const std::string& gems)
{
    const std::string user = Register();
    EXPECT_EQ(Change(user, "gems", gems, "increase"), 0);
    ++mNow;
    const auto reply = Get("/api/extApi/h5/withdraw",
        {{"productId", "3"}, {"countryId", "1"}, {"phone", "5550100"}, {"email", "a@b.cd"}}, user);
    EXPECT_EQ(reply.value("code", -1), 0) << reply.dump();
    return user;
}

// Call it right after creating a withdrawal, before another one takes a higher id.
int64_t ConsoleFixture::LatestWithdrawalId()
{
    auto connection = mDatabase->Acquire();
    auto row = connection->Prepare("SELECT MAX(id) FROM withdrawals");
    return row.Step() ? row.Int(0) : 0;
}

} // namespace parkfuse::server::test
