#pragma once

#include "server/app/ServerOptions.h"
#include "server/db/LogKeeping.h"

#include <memory>

#include <signal.h>

namespace parkfuse::server {

class Database;
struct Seed;

// Runs the service until SIGTERM or SIGINT, then shuts down cleanly.
class ServerRunner {
public:
    // Returns the process exit code.
    static int Run(const ServerOptions& options);

    // Blocks SIGTERM and SIGINT in the calling thread and in every thread it starts later,
    // so that only Run's wait receives them. Call before starting any thread.
    static sigset_t BlockSignals();

    // Opens the database (making its folder) and applies the seed if it never was.
    static std::unique_ptr<Database> OpenSeeded(
        const ServerOptions& options, const Seed& seed, LogKeeping keeping = LogKeeping::Background);
    // OpenSeeded, tried again with growing pauses for up to options.dbWait seconds while the
    // database cannot be reached; null when one of the blocked signals came meanwhile.
    static std::unique_ptr<Database> OpenWhenReachable(
        const ServerOptions& options, const Seed& seed, const sigset_t& signals);
};

} // namespace parkfuse::server
