#include "server/db/SqliteConnection.h"

#include "server/db/DatabaseError.h"
#include "server/db/SqliteCursor.h"

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace parkfuse::server {
namespace {

constexpr int kBusyTimeoutMs = 5000;
// The size the write-ahead log is cut back to whenever it starts again.
constexpr int64_t kJournalSizeLimit = 4 * 1024 * 1024;

// Before the first connection of the process: SQLite's memory statistics take one global
// lock on every allocation, which many request threads would queue on. Fails harmlessly
// when SQLite is in use already.
void ConfigureLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

constexpr int kQuickRetries = 20000;
constexpr auto kQuickRetryPause = std::chrono::microseconds(100);

int RetrySoon(void*, int attempts)
{
    if (attempts >= kQuickRetries) {
        return 0;
    }
    std::this_thread::sleep_for(kQuickRetryPause);
    return 1;
}

// SQLite calls it every kProgressSteps virtual machine steps; non-zero interrupts the statement.
constexpr int kProgressSteps = 1000;

int PastDeadline(void* deadline)
{
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(deadline) ? 1 : 0;
}

} // namespace

int SqliteConnection::OnWalCommit(void* self, sqlite3*, const char*, int frames)
{
    auto* connection = static_cast<SqliteConnection*>(self);
    connection->mOnCommit(*connection, frames);
    return SQLITE_OK;
}

SqliteConnection::SqliteConnection(const std::string& path, CommitHook onCommit, WriteGate* gate)
    : mOnCommit(std::move(onCommit)), mGate(gate)
{
    ConfigureLibrary();
    const int rc = sqlite3_open_v2(path.c_str(), &mDb,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = mDb != nullptr ? sqlite3_errmsg(mDb) : "cannot open database";
        sqlite3_close(mDb);
        mDb = nullptr;
        throw DatabaseError(rc, message + ": " + path);
    }
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
    // NORMAL keeps every commit across a crash of the program. The automatic checkpoint
    // would stall a committing request; a background thread checkpoints instead.
    Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"
         " PRAGMA wal_autocheckpoint=0;");
    Exec(("PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimit)).c_str());
    if (mOnCommit) {
        sqlite3_wal_hook(mDb, &OnWalCommit, this);
    }
}

SqliteConnection::~SqliteConnection()
{
    mStatements.Clear();
    sqlite3_close(mDb);
}

Statement SqliteConnection::Prepare(std::string_view sql)
{
    return mStatements.Use(sql, [&](std::size_t) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(mDb, sql.data(), static_cast<int>(sql.size()),
            SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            throw DatabaseError(sqlite3_extended_errcode(mDb), sqlite3_errmsg(mDb));
        }
        return std::make_unique<SqliteCursor>(stmt, &mReadOnly);
    });
}

void SqliteConnection::Exec(const char* sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(mDb, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw DatabaseError(sqlite3_extended_errcode(mDb), message);
    }
}

void SqliteConnection::Control(std::string_view sql)
{
    // Outside the read-only guard: transaction control writes nothing.
    const bool readOnly = mReadOnly;
    mReadOnly = false;
    try {
        Prepare(sql).Run();
    } catch (...) {
        mReadOnly = readOnly;
        throw;
    }
    mReadOnly = readOnly;
}

void SqliteConnection::BeginRead(bool atOnce)
{
    mAtOnce = atOnce;
    if (atOnce) {
        // No busy handler: a lock held elsewhere fails the statement at once.
        sqlite3_busy_handler(mDb, nullptr, nullptr);
        mDeadline = std::chrono::steady_clock::now() + kAtOnceBudget;
        sqlite3_progress_handler(mDb, kProgressSteps, &PastDeadline, &mDeadline);
    }
    // Deferred: the read lock is taken by the first statement and held to the end.
    Control("BEGIN");
    mReadOnly = true;
}

void SqliteConnection::EndRead()
{
    mReadOnly = false;
    if (mAtOnce) {
        sqlite3_progress_handler(mDb, 0, nullptr, nullptr);
        sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
        mAtOnce = false;
    }
    // Ending a read transaction releases its lock and waits for nothing.
    if (sqlite3_get_autocommit(mDb) == 0) {
        try {
            Control("COMMIT");
        } catch (const DatabaseError&) {
            sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
}

int64_t SqliteConnection::Changes() const
{
    return sqlite3_changes(mDb);
}

int SqliteConnection::Checkpoint()
{
    int frames = 0;
    sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
    return frames;
}

bool SqliteConnection::RestartLog()
{
    // Readers come and go within microseconds; the default busy handler would sleep for
    // milliseconds between tries while the writers wait.
    sqlite3_busy_handler(mDb, &RetrySoon, nullptr);
    const int rc = sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
    return rc == SQLITE_OK;
}

} // namespace parkfuse::server
