#pragma once

#include "server/db/Statement.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace parkfuse::server {

class WriteGate;

// One SQLite connection in WAL mode with a busy time-out and a cache of prepared
// statements. Used by one thread at a time (the pool hands it out).
class Connection {
public:
    // Called after each commit with the number of frames in the write-ahead log.
    using CommitHook = std::function<void(int frames)>;

    // Opens (and creates) the database file. Throws DatabaseError.
    explicit Connection(const std::string& path, CommitHook onCommit = {}, WriteGate* gate = nullptr);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // The cached prepared statement for this SQL text, ready to bind.
    Statement Prepare(std::string_view sql);
    // Runs SQL text without parameters (schema, transaction control).
    void Exec(const char* sql);
    // The gate its write transactions pass; null when there is none.
    WriteGate* Gate() const { return mGate; }
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int Changes() const;
    // Copies the WAL into the database as far as readers allow, without waiting; the
    // number of frames in the log.
    int Checkpoint();
    // Copies all of the WAL and empties it, so the next writer starts it again from the
    // beginning; waits (about two seconds at most) for writers and readers. False when it
    // could not.
    bool RestartLog();

private:
    sqlite3* mDb = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> mStatements;
    CommitHook mOnCommit;
    WriteGate* mGate;
};

} // namespace parkfuse::server
