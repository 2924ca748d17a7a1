#pragma once

#include "engine/net/CloudSaveProtocol.h"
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
    size_t threads = DefaultWorkers();     // database workers
    size_t ioThreads = DefaultIoThreads(); // network threads
    size_t maxConnections = 1000;
    size_t maxPerAddress = 256;   // open connections of one source address; 0: no limit
    double requestTimeout = 10;   // seconds for a whole request, from its first byte
    double idleTimeout = 5;       // seconds a connection may wait between requests
    size_t maxSaveBytes = net::CloudSaveProtocol::kDefaultMaxSaveBytes; // a cloud save's body at most
    double firstByteTimeout = 2;  // seconds a new connection may take to begin its request
    double dbWait = 60;           // seconds to wait for PostgreSQL at start
    std::string logLevel = "info";

    static constexpr size_t kMinIoThreads = 2;
    static constexpr size_t kMaxIoThreads = 16;
    static constexpr size_t kMinWorkers = 4;
    static constexpr size_t kMaxWorkers = 16;
    // One network thread per core the process may run on, within kMinIoThreads..kMaxIoThreads:
    // they answer most requests themselves (see HttpHandler::AnswerAtOnce).
    static size_t DefaultIoThreads();
    // One worker per core, within kMinWorkers..kMaxWorkers: on PostgreSQL each waits for its
    // round trips, so more of them keep the database busy; SQLite's writers take turns at
    // the write gate whatever their number. Every process holds a connection per worker.
    static size_t DefaultWorkers();
    // The cores the process may run on (its affinity mask), at least 1.
    static size_t Cores();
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
