#pragma once

#include "server/ServerFixture.h"
#include "server/console/ConsoleServer.h"

#include <map>

namespace parkfuse::server::test {

inline constexpr const char* kConsolePassword = "correct horse battery";

// One reply of the console as a test reads it.
struct ConsoleReply {
    int status = 0;
    std::string body;
    std::string location;
    std::vector<std::string> cookies; // Set-Cookie values
};

// The service as in ServerFixture, with the operator's console on a port of its own, on the
// same database and clock.
class ConsoleFixture : public ServerFixture {
public:
    using Page = ConsoleReply;

protected:

    void SetUp() override;
    void TearDown() override;

    // Starts (again) a console with this password hash; empty = no password.
    void StartConsole(const std::string& passwordHash);
    void StopConsole();

    Page GetPage(const std::string& target, const std::string& cookie = {});
    Page PostForm(const std::string& target, const net::QueryParams& form, const std::string& cookie = {});
    // Fetches the sign-in form and posts the password; returns the reply and sets the session.
    Page SignIn(const std::string& password);
    // A POST of the signed-in session, with its CSRF token.
    Page Act(const std::string& target, net::QueryParams form);

    // An account with this many gems and one pending $1 withdrawal (100 gems); returns its id.
    std::string AccountWithWithdrawal(const std::string& gems);
    int64_t LatestWithdrawalId();

    static std::string CookiePair(const Page& page, const std::string& name);
    // The value of the csrf field of the first form of a page.
    static std::string CsrfOf(const std::string& html);

    std::unique_ptr<ConsoleServer> mConsole;
    std::thread mConsoleServing;
    int mConsolePort = 0;
    std::string mSession; // "pf_console=..." once signed in
    std::string mCsrf;
};

} // namespace parkfuse::server::test
