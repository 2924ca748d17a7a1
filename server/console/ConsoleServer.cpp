#include "server/console/ConsoleServer.h"

#include <algorithm>

namespace parkfuse::server {

ConsoleServer::ConsoleServer(Database& database, std::string passwordHash, std::function<int64_t()> clock,
    HttpFront::Options options, int64_t sessionLifetime)
    : mHandler(database, std::move(passwordHash), std::move(clock), sessionLifetime), mFront(mHandler, options)
{
}

ConsoleServer::~ConsoleServer()
{
    mFront.Stop();
}

HttpFront::Options ConsoleServer::FrontOptions(const HttpFront::Options& players)
{
    HttpFront::Options options = players;
    options.ioThreads = 1;
    options.workers = 2;
    options.maxConnections = 64;
    // An operator's browser needs a few; one address may not take them all.
    options.maxPerSource = 16;
    // Browsers open connections ahead of need and may leave them unused a while.
    options.limits.firstByteTimeout = std::max(options.limits.firstByteTimeout, options.limits.idleTimeout);
    // Room for the settings and ad forms.
    options.limits.maxBody = 64 * 1024;
    return options;
}

} // namespace parkfuse::server
