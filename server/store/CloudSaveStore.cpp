#include "server/store/CloudSaveStore.h"

#include "server/db/Database.h"
#include "server/db/Transaction.h"
#include "server/store/ReplayStore.h"

namespace parkfuse::server {
namespace {

constexpr const char* kMetaColumns = "id, install, saved_at, received_at, size, aside";

CloudSaveStore::Meta ReadMeta(const Statement& row)
{
    return {row.Int(0), row.Text(1), row.Int(2), row.Int(3), row.Int(4), row.Int(5) != 0};
}

// The newest save of the account that is not kept aside (the last one accepted: an upload older
// than the newest is accepted only when it grew from it); id 0 when there is none.
CloudSaveStore::Meta Newest(Connection& connection, std::string_view userId)
{
    auto row = connection.Prepare(std::string("SELECT ") + kMetaColumns
        + " FROM cloud_saves WHERE user_id = ? AND aside = 0 ORDER BY id DESC LIMIT 1");
    row.Bind(1, userId);
    return row.Step() ? ReadMeta(row) : CloudSaveStore::Meta{};
}

// The latest time any save held (not kept aside) says it was made; 0 when there is none.
int64_t LatestTime(Connection& connection, std::string_view userId)
{
    auto row = connection.Prepare("SELECT COALESCE(MAX(saved_at), 0) FROM cloud_saves WHERE user_id = ? AND aside = 0");
    row.Bind(1, userId);
    return row.Step() ? row.Int(0) : 0;
}

// Keeps the newest `keep` saves of one kind.
void Prune(Connection& connection, std::string_view userId, bool aside, int64_t keep)
{
    connection.Prepare("DELETE FROM cloud_saves WHERE user_id = ?1 AND aside = ?2 AND id NOT IN ("
                       "SELECT id FROM cloud_saves WHERE user_id = ?1 AND aside = ?2"
                       " ORDER BY id DESC LIMIT ?3)")
        .Bind(1, userId)
        .Bind(2, int64_t{aside ? 1 : 0})
        .Bind(3, keep)
        .Run();
}

} // namespace

CloudSaveStore::Stored CloudSaveStore::Store(const Upload& upload, int64_t now)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    if (connection->Kind() == Dialect::Postgres) {
        // Two uploads of one account take turns, so the newest is judged against the newest.
        connection->Prepare("SELECT user_id FROM accounts WHERE user_id = ? FOR UPDATE").Bind(1, upload.userId).Step();
    }
    ReplayStore::Record(*connection, upload.mark);
    Stored stored;
    const Meta newest = Newest(*connection, upload.userId);
    // A progress that grew from the newest (or is the same install's, whose saves form one line)
    // is newer whatever its clock says; another one must not be older.
    const bool descends = newest.id == upload.base || newest.install == upload.install;
    if (!upload.aside && newest.id != 0 && !descends && upload.savedAt < LatestTime(*connection, upload.userId)) {
        return stored;
    }
    auto insert = connection->Prepare("INSERT INTO cloud_saves(user_id, install, saved_at, received_at, size, aside, body)"
                                      " VALUES(?, ?, ?, ?, ?, ?, ?) RETURNING id");
    insert.Bind(1, upload.userId)
        .Bind(2, upload.install)
        .Bind(3, upload.savedAt)
        .Bind(4, now)
        .Bind(5, static_cast<int64_t>(upload.body.size()))
        .Bind(6, int64_t{upload.aside ? 1 : 0})
        .Bind(7, upload.body);
    stored.id = insert.Step() ? insert.Int(0) : 0;
    while (insert.Step()) {
    }
    if (!upload.aside && newest.id != 0 && !descends) {
        // Another computer's progress, which this one did not grow from: kept, but aside.
        connection->Prepare("UPDATE cloud_saves SET aside = 1 WHERE id = ?").Bind(1, newest.id).Run();
        stored.displaced = newest.id;
    }
    Prune(*connection, upload.userId, false, kKept);
    Prune(*connection, upload.userId, true, kKeptAside);
    transaction.Commit();
    stored.accepted = true;
    return stored;
}

std::vector<CloudSaveStore::Meta> CloudSaveStore::List(std::string_view userId)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare(std::string("SELECT ") + kMetaColumns
        + " FROM cloud_saves WHERE user_id = ? ORDER BY aside, id DESC");
    row.Bind(1, userId);
    std::vector<Meta> saves;
    while (row.Step()) {
        saves.push_back(ReadMeta(row));
    }
    return saves;
}

std::optional<std::pair<CloudSaveStore::Meta, std::string>> CloudSaveStore::Fetch(std::string_view userId, int64_t id)
{
    auto connection = mDatabase.Acquire();
    const std::string columns = std::string(kMetaColumns) + ", body";
    auto row = id == 0
        ? connection->Prepare("SELECT " + columns
              + " FROM cloud_saves WHERE user_id = ? AND aside = 0 ORDER BY id DESC LIMIT 1")
        : connection->Prepare("SELECT " + columns + " FROM cloud_saves WHERE user_id = ? AND id = ?");
    row.Bind(1, userId);
    if (id != 0) {
        row.Bind(2, id);
    }
    if (!row.Step()) {
        return std::nullopt;
    }
    return std::pair{ReadMeta(row), row.Text(6)};
}

bool CloudSaveStore::Remove(std::string_view userId, int64_t id)
{
    auto connection = mDatabase.Acquire();
    connection->Prepare("DELETE FROM cloud_saves WHERE user_id = ? AND id = ?").Bind(1, userId).Bind(2, id).Run();
    return connection->Changes() > 0;
}

} // namespace parkfuse::server
