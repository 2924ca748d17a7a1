/*
 * Keeps recovery codes, looked up by selector, and counts failed attempts per address over a
 * sliding window. Find hands back the stored hash without comparing it, and Failures only reports
 * a number, so both the comparison and the limit on attempts are up to the caller.
 */
#include "server/store/RecoveryCodeStore.h"

#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/db/Transaction.h"
#include "server/store/ReplayStore.h"

namespace parkfuse::server {

bool RecoveryCodeStore::Replace(std::string_view userId, std::string_view selector, std::string_view hash,
    int64_t now, const RequestMark* mark)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    ReplayStore::Record(*connection, mark);
    // Shares the transaction with the insert, so the old code is lost only if the new one is
    // stored.
    connection->Prepare("DELETE FROM recovery_codes WHERE user_id = ?").Bind(1, userId).Run();
    try {
        connection->Prepare("INSERT INTO recovery_codes(user_id, selector, hash, created_at) VALUES(?, ?, ?, ?)")
            .Bind(1, userId)
            .Bind(2, selector)
            .Bind(3, hash)
            .Bind(4, now)
            .Run();
    } catch (const DatabaseError& error) {
        // A value that must be unique is taken: returning before the commit keeps the old code and
        // leaves the mark unrecorded. Other database errors go on to the caller.
        if (error.IsUniqueViolation()) {
            return false;
        }
        throw;
    }
    transaction.Commit();
    return true;
}

std::optional<RecoveryCodeStore::Code> RecoveryCodeStore::Find(std::string_view selector)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT user_id, hash, created_at FROM recovery_codes WHERE selector = ?");
    row.Bind(1, selector);
    if (!row.Step()) {
        return std::nullopt;
    }
    return Code{row.Text(0), row.Text(1), row.Int(2)};
}

std::optional<int64_t> RecoveryCodeStore::CreatedAt(std::string_view userId)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT created_at FROM recovery_codes WHERE user_id = ?");
    row.Bind(1, userId);
    if (!row.Step()) {
        return std::nullopt;
    }
    return row.Int(0);
}

int64_t RecoveryCodeStore::Failures(std::string_view address, int64_t now)
{
    auto connection = mDatabase.Acquire();
    auto row = connection->Prepare("SELECT COUNT(*) FROM recovery_failures WHERE address = ? AND at > ?");
    // With a window of 600 and now at 1000, a failure at 401 counts and one at 400 does not.
    row.Bind(1, address).Bind(2, now - kFailureWindow);
    return row.Step() ? row.Int(0) : 0;
}

void RecoveryCodeStore::Failed(std::string_view address, int64_t now)
{
    auto connection = mDatabase.Acquire();
    Transaction transaction(*connection);
    // Clears expired failures of every address, not just this one. The bound is the exact opposite
    // of the one in Failures, so no row that still counts at this time is deleted.
    connection->Prepare("DELETE FROM recovery_failures WHERE at <= ?").Bind(1, now - kFailureWindow).Run();
    connection->Prepare("INSERT INTO recovery_failures(address, at) VALUES(?, ?)").Bind(1, address).Bind(2, now).Run();
    transaction.Commit();
}

} // namespace parkfuse::server
