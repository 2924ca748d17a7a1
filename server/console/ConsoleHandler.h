#pragma once

#include "server/console/ConsolePage.h"
#include "server/console/LoginLimiter.h"
#include "server/console/SessionTable.h"
#include "server/http/HttpHandler.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace parkfuse::server {

class Database;

// The operator's console over HTTP: sign-in with the console password, a session cookie,
// a CSRF token on every form, and the pages. Without a password hash it serves nothing.
class ConsoleHandler : public HttpHandler {
public:
    static constexpr int64_t kSessionLifetime = 30 * 60;
    static constexpr std::string_view kSessionCookie = "pf_console";
    static constexpr std::string_view kLoginCookie = "pf_login";

    // clock gives Unix seconds.
    ConsoleHandler(Database& database, std::string passwordHash, std::function<int64_t()> clock,
        int64_t sessionLifetime = kSessionLifetime);

    bool TakesForms() const override { return true; }
    HttpAnswer Serve(const HttpCall& call) override;
    HttpAnswer Answer(std::string_view target) override;
    HttpAnswer Refusal(int status) override;
    std::string LoggedName(std::string_view path) const override;

private:
    HttpAnswer Route(const HttpCall& call, const std::string& path, net::QueryParams query);
    HttpAnswer LoginPage(int status, std::string_view notice);
    HttpAnswer Login(const HttpCall& call, const net::QueryParams& form);
    HttpAnswer Show(ConsolePage& page, ConsoleRequest& request);
    HttpAnswer Change(ConsolePage& page, ConsoleRequest& request);
    ConsolePage* Find(std::string_view path);

    Database& mDatabase;
    std::string mPasswordHash;
    std::function<int64_t()> mClock;
    SessionTable mSessions;
    LoginLimiter mLimiter;
    std::vector<std::unique_ptr<ConsolePage>> mPages;
};

} // namespace parkfuse::server
