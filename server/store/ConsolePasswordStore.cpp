/*
 * Keeps one password hash as a row of the settings table, under a key of its own. Load, Save and
 * Clear each acquire a connection and run one statement, so they share no state outside the
 * database.
 */
#include "server/store/ConsolePasswordStore.h"

#include "server/db/Database.h"

namespace parkfuse::server {
namespace {

// Not a service setting: the settings listing and the seed never see it.
constexpr std::string_view kKey = "consolePasswordHash";

} // namespace

std::optional<std::string> ConsolePasswordStore::Load()
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT value FROM settings WHERE key = ?");
    row.Bind(1, kKey);
    if (!row.Step()) {
        // Nullopt means there is no row; a stored empty text would come back as an empty string
        // instead.
        return std::nullopt;
    }
    return row.Text(0);
}

void ConsolePasswordStore::Save(std::string_view hash)
{
    auto connection = mDatabase.Acquire();
    // The upsert relies on key being unique, so a second Save overwrites the first hash.
    connection->Prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2")
        .Bind(1, kKey)
        .Bind(2, hash)
        .Run();
}

void ConsolePasswordStore::Clear()
{
    auto connection = mDatabase.Acquire();
    connection->Prepare("DELETE FROM settings WHERE key = ?").Bind(1, kKey).Run();
}

} // namespace parkfuse::server
