/*
 * Appends console actions to an audit table and lists them back. The Record that takes a
 * connection does the insert and leaves committing to its caller; the other one borrows a
 * connection and delegates to it.
 */
#include "server/store/AuditStore.h"

#include "server/db/Database.h"

namespace parkfuse::server {

void AuditStore::Record(Connection& connection, const Entry& entry)
{
    connection.Prepare("INSERT INTO console_audit(created_at, session, action, detail) VALUES(?, ?, ?, ?)")
        .Bind(1, entry.at)
        .Bind(2, entry.session)
        .Bind(3, entry.action)
        .Bind(4, entry.detail)
        .Run();
}

void AuditStore::Record(const Entry& entry)
{
    auto connection = mDatabase.Acquire();
    Record(*connection, entry);
}

std::vector<AuditStore::Entry> AuditStore::Latest(int64_t limit)
{
    auto connection = mDatabase.Acquire();
    // Ordered by id and not by time, because several entries can share one second.
    auto row = connection->Prepare(
        "SELECT created_at, session, action, detail FROM console_audit ORDER BY id DESC LIMIT ?");
    row.Bind(1, limit);
    std::vector<Entry> entries;
    while (row.Step()) {
        entries.push_back({row.Int(0), row.Text(1), row.Text(2), row.Text(3)});
    }
    return entries;
}

} // namespace parkfuse::server
