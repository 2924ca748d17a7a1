#include "server/db/Transaction.h"

#include "server/db/Connection.h"
#include "server/db/DatabaseError.h"

namespace parkfuse::server {

Transaction::Transaction(Connection& connection) : mConnection(connection), mPass(connection.Gate())
{
    mConnection.Begin();
}

Transaction::~Transaction()
{
    if (mOpen) {
        try {
            mConnection.Exec("ROLLBACK");
        } catch (const DatabaseError&) {
            // Already rolled back (after an I/O error or a lost connection).
        }
    }
}

void Transaction::Commit()
{
    mConnection.Commit();
    mOpen = false;
}

} // namespace parkfuse::server
