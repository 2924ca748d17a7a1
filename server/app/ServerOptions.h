#pragma once

#include "server/http/HttpFront.h"

#include <string>

namespace parkfuse::server {

// What the command line and the environment say; empty paths mean the defaults in the
// data folder.
struct ServerOptions {
    std::string listen = "127.0.0.1:8787";
    std::string consoleListen = "127.0.0.1:8788"; // the operator's console, when a password is set
    std::string db;
    std::string seed;
    std::string tables; // the game's Data folder, whose tables the earning rules read
    std::string appSecrets; // "APPKEY=SECRET,..." overriding the seed's secrets
    size_t threads = 4;           // database workers
    size_t ioThreads = 2;         // network threads
    size_t maxConnections = 1000;
    size_t maxPerAddress = 256;   // open connections of one source address; 0: no limit
    double requestTimeout = 10;   // seconds for a whole request, from its first byte
    double idleTimeout = 5;       // seconds a connection may wait between requests
    double firstByteTimeout = 2;  // seconds a new connection may take to begin its request
    double dbWait = 60;           // seconds to wait for PostgreSQL at start
    std::string logLevel = "info";

    // The data folder: $XDG_DATA_HOME/parkfuse, else ~/.local/share/parkfuse.
    static std::string DataFolder();
    std::string DatabasePath() const;
    std::string SeedPath() const;
    // The game's tables: the source tree's for a server started from its build tree, else the
    // game's assets installed beside the program.
    std::string TablesPath() const;
    // Splits listen into host and port; false when it is not HOST:PORT with a port 0..65535.
    bool ListenAddress(std::string& host, int& port) const { return SplitAddress(listen, host, port); }
    bool ConsoleAddress(std::string& host, int& port) const { return SplitAddress(consoleListen, host, port); }
    static bool SplitAddress(const std::string& address, std::string& host, int& port);
    // The front's threads, cap and time limits.
    HttpFront::Options FrontOptions() const;
};

} // namespace parkfuse::server
