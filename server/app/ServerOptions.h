#pragma once

#include <string>

namespace parkfuse::server {

// What the command line and the environment say; empty paths mean the defaults in the
// data folder.
struct ServerOptions {
    std::string listen = "127.0.0.1:8787";
    std::string db;
    std::string seed;
    std::string appSecrets; // "APPKEY=SECRET,..." overriding the seed's secrets
    size_t threads = 64;
    std::string logLevel = "info";

    // The data folder: $XDG_DATA_HOME/parkfuse, else ~/.local/share/parkfuse.
    static std::string DataFolder();
    std::string DatabasePath() const;
    std::string SeedPath() const;
    // Splits listen into host and port; false when it is not HOST:PORT with a port 0..65535.
    bool ListenAddress(std::string& host, int& port) const;
};

} // namespace parkfuse::server
