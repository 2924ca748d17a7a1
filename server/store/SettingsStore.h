#pragma once

#include "server/store/ServiceSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::server {

class Connection;
class Database;

class SettingsStore {
public:
    explicit SettingsStore(Database& database) : mDatabase(database) {}

    ServiceSettings Load();
    // Changes one setting; returns an error text (nothing stored) when it is refused.
    std::optional<std::string> Set(std::string_view name, std::string_view value);
    // True once a seed has been applied to this database.
    bool IsSeeded();

    // Writes every setting and the seeded mark, inside the caller's open transaction.
    static void Replace(Connection& connection, const ServiceSettings& settings);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
