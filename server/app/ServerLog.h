#pragma once

#include <string>

namespace parkfuse::server {

// The service's log: standard error, written by a background thread so that a request
// never waits for the terminal or the file behind it.
class ServerLog {
public:
    // Makes it the default logger at the given level (trace ... off).
    static void Install(const std::string& level);
    // Writes out what is queued; call before the process ends.
    static void Shutdown();
};

} // namespace parkfuse::server
