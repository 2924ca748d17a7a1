#pragma once

#include "server/console/ConsoleHandler.h"
#include "server/http/HttpFront.h"

#include <functional>
#include <string>

namespace parkfuse::server {

class Database;

// The operator's console on an HTTP front of its own, apart from the players' port.
class ConsoleServer {
public:
    ConsoleServer(Database& database, std::string passwordHash, std::function<int64_t()> clock,
        HttpFront::Options options, int64_t sessionLifetime = ConsoleHandler::kSessionLifetime);
    ConsoleServer(const ConsoleServer&) = delete;
    ConsoleServer& operator=(const ConsoleServer&) = delete;
    ~ConsoleServer();

    int Bind(const std::string& host, int port) { return mFront.Bind(host, port); }
    bool Run() { return mFront.Run(); }
    void Stop() { mFront.Stop(); }
    bool IsRunning() const { return mFront.IsRunning(); }

    // The console's own limits: one operator's forms, a few threads.
    static HttpFront::Options FrontOptions(const HttpFront::Options& players);

private:
    ConsoleHandler mHandler;
    HttpFront mFront;
};

} // namespace parkfuse::server
