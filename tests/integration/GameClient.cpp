/*
 * Sends the signed requests the integration tests make. Get lets Target build the path and query,
 * and Target puts time, app key, version and any user id before the caller's parameters, then has
 * SignedQuery sign them all with the app's secret.
 */
#include "GameClient.h"

#include "engine/net/SignedQuery.h"

#include <chrono>

namespace parkfuse::test {

GameClient::GameClient(int port, server::AppInfo app) : mClient("127.0.0.1", port), mApp(std::move(app))
{
    // The query is already in its final form; encoding it again would alter what was signed.
    mClient.set_url_encode(false);
    mClient.set_keep_alive(true);
}

nlohmann::json GameClient::Get(const std::string& path, const net::QueryParams& params, const std::string& userId)
{
    auto result = mClient.Get(Target(path, params, userId).c_str());
    // Parsing without exceptions: a body that isn't JSON gives a discarded value.
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

std::string GameClient::Target(const std::string& path, const net::QueryParams& params, const std::string& userId,
    int64_t offsetSeconds) const
{
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch())
                         .count();
    net::QueryParams all{
        {"timestamp", std::to_string(now + offsetSeconds)}, {"appKey", mApp.appKey}, {"version", "1.0.0"}};
    if (!userId.empty()) {
        all.emplace_back("userId", userId);
    }
    all.insert(all.end(), params.begin(), params.end());
    return path + "?" + net::SignedQuery::Build(all, mApp.secret);
}

std::string GameClient::Register()
{
    return Get("/api/extApi/sign/register")["data"].value("userId", "");
}

} // namespace parkfuse::test
