/*
 * Loads and saves the settings as key and value rows, with a separate row marking that a seed was
 * applied. Loading runs each row through ServiceSettings::Assign, and Set uses the same check
 * before it writes.
 */
#include "server/store/SettingsStore.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"

namespace parkfuse::server {
namespace {

constexpr std::string_view kSeededKey = "seeded";

ServiceSettings LoadFrom(Connection& connection)
{
    // Starts from the struct's defaults, so a setting with no row keeps its default.
    ServiceSettings settings;
    auto row = connection.Prepare("SELECT key, value FROM settings");
    while (row.Step()) {
        // Rows were checked when written; an unknown name (the seeded mark) is skipped.
        settings.Assign(row.Text(0), row.Text(1));
    }
    return settings;
}

void Store(Connection& connection, std::string_view name, std::string_view value)
{
    connection.Prepare("INSERT INTO settings(key, value) VALUES(?1, ?2)"
                       " ON CONFLICT(key) DO UPDATE SET value = ?2")
        .Bind(1, name)
        .Bind(2, value)
        .Run();
}

} // namespace

ServiceSettings SettingsStore::Load()
{
    auto connection = mDatabase.Acquire();
    return LoadFrom(*connection);
}

std::optional<std::string> SettingsStore::Set(std::string_view name, std::string_view value)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    // Assign needs an object to work on; only its verdict is used, and a single row is written.
    // Since it refuses names it doesn't know, the seeded mark cannot be set this way.
    ServiceSettings settings = LoadFrom(*connection);
    if (auto error = settings.Assign(name, value)) {
        return error;
    }
    Store(*connection, name, value);
    transaction.Commit();
    return std::nullopt;
}

bool SettingsStore::IsSeeded()
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT 1 FROM settings WHERE key = ?");
    row.Bind(1, kSeededKey);
    return row.Step();
}

void SettingsStore::Replace(Connection& connection, const ServiceSettings& settings)
{
    // Rows are upserted and none deleted, so keys outside Entries, such as the console password's
    // hash, survive a new seed.
    for (const auto& [name, value] : settings.Entries()) {
        Store(connection, name, value);
    }
    Store(connection, kSeededKey, "1");
}

} // namespace parkfuse::server
