#pragma once

#include "server/db/Database.h"

#include <optional>

namespace parkfuse::server {

// The reads of one request on one connection. While a scope lives, every Acquire of its
// database on the same thread hands out the same connection (taken at the first Acquire), on
// SQLite inside one read transaction: the request takes the read lock once and sees one
// snapshot, and a statement that would write fails. atOnce, for a thread that must not wait (a
// network thread): a lock held elsewhere, reads past kAtOnceBudget, or no idle connection in
// the pool (opening one may wait) fail with DatabaseError (WouldWait) at once instead; the
// caller then repeats the reads where waiting is allowed.
class ReadScope {
public:
    ReadScope(Database& database, bool atOnce);
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
    ~ReadScope();

    // The connection of the calling thread's scope on database (taken now if it has none
    // yet); null outside a scope.
    static Connection* Pinned(Database& database);

private:
    Database& mDatabase;
    bool mAtOnce;
    std::optional<Database::Lease> mLease;
    ReadScope* mOuter;
};

} // namespace parkfuse::server
