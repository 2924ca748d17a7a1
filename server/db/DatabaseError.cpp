/*
 * Builds an error from SQLite's extended result code: the two duplicate-key codes become
 * Fault::Unique, and the rest stay Other.
 */
#include "server/db/DatabaseError.h"

#include <sqlite3.h>

namespace parkfuse::server {

DatabaseError::DatabaseError(int code, const std::string& message) : std::runtime_error(message), mCode(code)
{
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        mFault = Fault::Unique;
    }
}

} // namespace parkfuse::server
