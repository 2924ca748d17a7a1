#pragma once

#include "engine/net/QueryText.h"
#include "server/seed/AppInfo.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace parkfuse::test {

// Talks to a running server as the game does: signed GETs with an app's key and the
// current time.
class GameClient {
public:
    GameClient(int port, server::AppInfo app);

    // The reply's JSON; null when no reply came.
    nlohmann::json Get(const std::string& path, const net::QueryParams& params = {}, const std::string& userId = {});
    // The signed request-target (path and query) of such a GET, offsetSeconds off the clock.
    std::string Target(const std::string& path, const net::QueryParams& params = {}, const std::string& userId = {},
        int64_t offsetSeconds = 0) const;
    // A new account's id.
    std::string Register();

private:
    httplib::Client mClient;
    server::AppInfo mApp;
};

} // namespace parkfuse::test
