#pragma once

#include "server/console/ConsoleServer.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace parkfuse::server {

class Database;

// Starts the console beside the service, on its own address and thread, and stops it.
class ConsoleLauncher {
public:
    static constexpr const char* kPasswordVariable = "PARKFUSE_CONSOLE_PASSWORD";

    ConsoleLauncher() = default;
    ConsoleLauncher(const ConsoleLauncher&) = delete;
    ConsoleLauncher& operator=(const ConsoleLauncher&) = delete;
    ~ConsoleLauncher();

    // The hash of the password in the environment, else the stored hash; empty: the console is off.
    static std::string PasswordHash(Database& database);
    // Binds host:port and serves; returns the bound port. Throws std::runtime_error.
    int Start(Database& database, std::string passwordHash, const std::string& host, int port,
        const HttpFront::Options& options);
    // Waits until the console has stopped; nothing when it never started.
    void Stop();

private:
    std::unique_ptr<ConsoleServer> mServer;
    std::thread mThread;
    std::atomic<bool> mFinished{false};
};

} // namespace parkfuse::server
