#pragma once

#include "server/db/Connection.h"
#include "server/db/CursorCache.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;

namespace parkfuse::server {

// One SQLite connection in WAL mode with a busy time-out and a cache of prepared
// statements. Used by one thread at a time (the pool hands it out).
class SqliteConnection : public Connection {
public:
    // Called after each commit, with the write lock released, with the committing connection
    // and the number of frames in the write-ahead log.
    using CommitHook = std::function<void(SqliteConnection& committed, int frames)>;

    // Opens (and creates) the database file. Throws DatabaseError.
    explicit SqliteConnection(const std::string& path, CommitHook onCommit = {}, WriteGate* gate = nullptr);
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection() override;

    Dialect Kind() const override { return Dialect::Sqlite; }
    Statement Prepare(std::string_view sql) override;
    void Exec(const char* sql) override;
    void Begin() override { Exec("BEGIN IMMEDIATE"); }
    void Commit() override { Exec("COMMIT"); }
    int64_t Changes() const override;
    WriteGate* Gate() const override { return mGate; }
    void BeginRead(bool atOnce) override;
    void EndRead() override;
    // Copies the WAL into the database as far as readers allow, without waiting; the
    // number of frames in the log.
    int Checkpoint();
    // Copies all of the WAL and empties it, so the next writer starts it again from the
    // beginning; waits (about two seconds at most) for writers and readers. False when it
    // could not.
    bool RestartLog();

private:
    static int OnWalCommit(void* self, sqlite3* db, const char* schema, int frames);
    // Steps a cached statement of transaction control.
    void Control(std::string_view sql);

    sqlite3* mDb = nullptr;
    CursorCache mStatements;
    CommitHook mOnCommit;
    WriteGate* mGate;
    bool mReadOnly = false;
    bool mAtOnce = false;
    std::chrono::steady_clock::time_point mDeadline{};
};

} // namespace parkfuse::server
