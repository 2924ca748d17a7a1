#pragma once

#include "server/db/Statement.h"

#include <chrono>
#include <string_view>

namespace parkfuse::server {

class WriteGate;

// How long the reads of one request may run on a thread that must not wait (a network
// thread); many times what a request's reads take.
inline constexpr std::chrono::milliseconds kAtOnceBudget{2};

// Which SQL a connection speaks where the two stores differ (schema, locking).
enum class Dialect { Sqlite, Postgres };

// One connection to the store, used by one thread at a time (the pool hands it out). The
// stores write SQL with ?N placeholders; a connection translates what its engine needs.
class Connection {
public:
    virtual ~Connection() = default;

    virtual Dialect Kind() const = 0;
    // The cached prepared statement for this SQL text, ready to bind.
    virtual Statement Prepare(std::string_view sql) = 0;
    // Runs SQL text without parameters (schema, transaction control).
    virtual void Exec(const char* sql) = 0;
    // Opens a write transaction that holds its locks until it ends.
    virtual void Begin() = 0;
    // Throws DatabaseError unless the transaction really committed.
    virtual void Commit() = 0;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    virtual int64_t Changes() const = 0;
    // False once the link to the server is lost; the pool then drops the connection.
    virtual bool Usable() const { return true; }
    // The gate its write transactions pass; null when there is none.
    virtual WriteGate* Gate() const { return nullptr; }
    // Begins and ends the reads of one request (see ReadScope): on SQLite one read transaction,
    // so that its statements take the read lock once, and in it a statement that would write
    // is refused. atOnce: a statement that would wait for a lock held elsewhere, or runs past
    // kAtOnceBudget, fails with DatabaseError (WouldWait) instead.
    virtual void BeginRead(bool /*atOnce*/) {}
    // Never throws.
    virtual void EndRead() {}
};

} // namespace parkfuse::server
