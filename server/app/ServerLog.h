#pragma once

#include <string>

namespace parkfuse::server {

// The service's log: standard error, gathered in memory and written in large pieces every few
// milliseconds (see BufferedLogSink), so that a request never waits for the terminal or the
// file behind it, nor wakes a thread for its line. Warnings and errors are written at once.
class ServerLog {
public:
    // Makes it the default logger at the given level (trace ... off).
    static void Install(const std::string& level);
    // Writes out what is gathered; call before the process ends.
    static void Shutdown();
};

} // namespace parkfuse::server
