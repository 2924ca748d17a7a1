#include "server/db/Transaction.h"

#include "server/db/Connection.h"
#include "server/db/DatabaseError.h"

namespace parkfuse::server {

Transaction::Transaction(Connection& connection) : mConnection(connection), mPass(connection.Gate())
{
    mConnection.Exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (mOpen) {
        try {
            mConnection.Exec("ROLLBACK");
        } catch (const DatabaseError&) {
            // SQLite has already rolled back (for example after an I/O error).
        }
    }
}

void Transaction::Commit()
{
    mConnection.Exec("COMMIT");
    mOpen = false;
}

} // namespace parkfuse::server
