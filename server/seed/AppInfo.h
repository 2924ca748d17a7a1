#pragma once

#include <string>

namespace parkfuse::server {

// A client application the service accepts: its id (the "appKey" parameter), the shared
// key its requests are signed with, and the currency its accounts cash out in.
struct AppInfo {
    std::string appKey;
    std::string secret;
    std::string currency;
};

} // namespace parkfuse::server
