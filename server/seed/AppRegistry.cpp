/*
 * Looks applications up by key and replaces their secrets from a comma-separated list of
 * overrides.
 */
#include "server/seed/AppRegistry.h"

namespace parkfuse::server {

// The result points into mApps, so it is no longer valid after a successful OverrideSecrets, which
// replaces the list.
const AppInfo* AppRegistry::Find(std::string_view appKey) const
{
    for (const auto& app : mApps) {
        if (app.appKey == appKey) {
            return &app;
        }
    }
    return nullptr;
}

std::optional<std::string> AppRegistry::OverrideSecrets(std::string_view overrides)
{
    // Changes go to a copy that is stored only at the end, so one bad entry leaves every secret as
    // it was.
    std::vector<AppInfo> apps = mApps;
    while (!overrides.empty()) {
        const size_t comma = overrides.find(',');
        std::string_view entry = overrides.substr(0, comma);
        while (!entry.empty() && entry.front() == ' ') {
            entry.remove_prefix(1);
        }
        while (!entry.empty() && entry.back() == ' ') {
            entry.remove_suffix(1);
        }
        overrides = comma == std::string_view::npos ? std::string_view() : overrides.substr(comma + 1);
        // Blank entries are passed over, so "a=1,,b=2," is accepted.
        if (entry.empty()) {
            continue;
        }
        // The first "=" divides: "a=x=y" gives a the secret "x=y", while "a=" and "=x" are
        // refused.
        const size_t eq = entry.find('=');
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == entry.size()) {
            return std::string("app secret override must be APPKEY=SECRET");
        }
        const std::string_view key = entry.substr(0, eq);
        bool found = false;
        for (auto& app : apps) {
            if (app.appKey == key) {
                // A key listed twice ends up with its last secret.
                app.secret = entry.substr(eq + 1);
                found = true;
            }
        }
        if (!found) {
            return "app secret override for an unknown app: " + std::string(key);
        }
    }
    mApps = std::move(apps);
    return std::nullopt;
}

} // namespace parkfuse::server
