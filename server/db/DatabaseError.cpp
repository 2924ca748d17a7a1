#include "server/db/DatabaseError.h"

#include <sqlite3.h>

namespace parkfuse::server {

bool DatabaseError::IsUniqueViolation() const
{
    return mCode == SQLITE_CONSTRAINT_UNIQUE || mCode == SQLITE_CONSTRAINT_PRIMARYKEY;
}

} // namespace parkfuse::server
