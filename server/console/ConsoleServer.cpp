/*
 * Puts a ConsoleHandler behind an HttpFront; the handler is declared first, so it exists before
 * the front that is given it and outlives it.
 */
#include "server/console/ConsoleServer.h"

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
    // Starts from the players' options, so whatever isn't overwritten below follows their
    // settings.
    HttpFront::Options options = players;
    options.ioThreads = 1;
    options.workers = 2;
    options.maxConnections = 64;
    // Room for the settings and ad forms.
    options.limits.maxBody = 64 * 1024;
    return options;
}

} // namespace parkfuse::server
