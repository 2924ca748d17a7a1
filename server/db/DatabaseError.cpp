/*
 * Sorts SQLite result codes into the faults that callers tell apart.
 */
#include "server/db/DatabaseError.h"

#include <sqlite3.h>

namespace parkfuse::server {

DatabaseError::DatabaseError(int code, const std::string& message) : std::runtime_error(message), mCode(code)
{
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        mFault = Fault::Unique;
    }
    // The low byte is the primary code: 517 (SQLITE_BUSY_SNAPSHOT) gives 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_INTERRUPT) {
        mFault = Fault::WouldWait;
    }
}

} // namespace parkfuse::server
