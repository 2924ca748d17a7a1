#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::server {

class Database;

// The console password's salted hash, kept beside the settings (never the password).
class ConsolePasswordStore {
public:
    explicit ConsolePasswordStore(Database& database) : mDatabase(database) {}

    // Absent while none is set: the console is off.
    std::optional<std::string> Load();
    void Save(std::string_view hash);
    void Clear();

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
