#pragma once

#include "server/seed/AppInfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parkfuse::server {

// The known applications. Filled from the seed file at every start (secrets are settings,
// never written to the database) and overridable from the command line or environment.
class AppRegistry {
public:
    AppRegistry() = default;
    explicit AppRegistry(std::vector<AppInfo> apps) : mApps(std::move(apps)) {}

    const AppInfo* Find(std::string_view appKey) const;
    const std::vector<AppInfo>& Apps() const { return mApps; }

    // Applies overrides "APPKEY=SECRET", separated by commas. Returns an error text for a
    // malformed entry or an unknown application (nothing changed then).
    std::optional<std::string> OverrideSecrets(std::string_view overrides);

private:
    std::vector<AppInfo> mApps;
};

} // namespace parkfuse::server
