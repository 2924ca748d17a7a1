/*
 * Keeps a served request from being applied twice by leaning on the tables' uniqueness: a mark is
 * inserted without looking it up first, and a unique violation means it was there already. Record
 * writes within a transaction that its caller commits, Admit opens one of its own around a bare
 * signature, and Served prunes old signatures.
 */
#include "server/store/ReplayStore.h"

#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/db/Transaction.h"

namespace parkfuse::server {
namespace {

constexpr uint32_t kPruneEvery = 256;

} // namespace

void ReplayStore::Record(Connection& connection, const RequestMark* mark)
{
    if (mark == nullptr) {
        return;
    }
    try {
        if (!mark->key.empty()) {
            connection.Prepare("INSERT INTO request_keys(user_id, request_key, created_at) VALUES(?, ?, ?)")
                .Bind(1, mark->userId)
                .Bind(2, mark->key)
                .Bind(3, mark->now)
                .Run();
        } else {
            connection.Prepare("INSERT INTO seen_requests(sign, ts) VALUES(?, ?)")
                .Bind(1, mark->sign)
                .Bind(2, mark->timestamp)
                .Run();
        }
    } catch (const DatabaseError& error) {
        // Only a duplicate becomes AlreadyServed; other database errors pass on unchanged, so a
        // failing store is not taken for a repeated request.
        if (error.IsUniqueViolation()) {
            throw AlreadyServed();
        }
        throw;
    }
}

void ReplayStore::Served(int64_t now)
{
    // The atomic increment gives each caller its own count, so one call in 256 prunes.
    if (++mServed % kPruneEvery == 0) {
        // A time stamp this old is refused before its signature is looked up.
        auto connection = mDatabase.Acquire();
        // With a window of 300 and now at 10000, rows stamped before 9400 go.
        connection->Prepare("DELETE FROM seen_requests WHERE ts < ?").Bind(1, now - 2 * mWindow).Run();
    }
}

bool ReplayStore::Admit(std::string_view sign, int64_t timestamp, int64_t now)
{
    {
        auto connection = mDatabase.Acquire();
        Transaction transaction(*connection);
        const RequestMark mark(std::string(sign), timestamp);
        try {
            Record(*connection, &mark);
        } catch (const AlreadyServed&) {
            return false;
        }
        transaction.Commit();
    }
    Served(now);
    return true;
}

} // namespace parkfuse::server
