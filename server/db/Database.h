#pragma once

#include "server/db/Connection.h"
#include "server/db/LogKeeping.h"
#include "server/db/OutageLog.h"
#include "server/db/SqliteConnection.h"
#include "server/db/WriteGate.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace parkfuse::server {

// The backend's store: a pool of connections (one per concurrent request) to a SQLite file or
// to a PostgreSQL database (a postgresql:// URL). On SQLite a background thread checkpoints
// the WAL, so that no request pays for it. The log is
// kept short: it is copied back while it grows, and once it holds kRestartFrames pages it is
// copied back whole and emptied, even while writers are busy: their transactions wait at a
// gate meanwhile. Should that thread fall behind (no core for it on a busy machine), the
// writer whose commit takes the log past kMostFrames empties it before the next one begins,
// so the log stays bounded however the threads are scheduled.
class Database {
public:
    static constexpr int kPassiveFrames = 256;  // a commit past this wakes the checkpointer
    // Idle SQLite connections kept for reads at once (see ReadScope), as many as there may be
    // network threads.
    static constexpr size_t kKeptForReadsAtOnce = 16;
    static constexpr int kRestartFrames = 1024; // 4 MiB of 4 KiB pages
    static constexpr int kMostFrames = 2 * kRestartFrames; // a commit past this empties the log

    // A connection borrowed from the pool; returns it when destroyed. Within a ReadScope, the
    // scope's connection, which stays with the scope.
    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<Connection> connection);
        explicit Lease(Connection& scoped) : mConnection(&scoped) {}
        Lease(Lease&&) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();

        Connection& operator*() const { return *mConnection; }
        Connection* operator->() const { return mConnection; }

    private:
        Database* mOwner = nullptr;
        std::unique_ptr<Connection> mOwned;
        Connection* mConnection;
    };

    // Opens the file or connects, creating the schema or bringing it up to date. Throws
    // DatabaseError.
    explicit Database(std::string location, LogKeeping keeping = LogKeeping::Background);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // A pooled connection (the ReadScope's, within one). While PostgreSQL cannot be reached,
    // new connections are tried with growing pauses and DatabaseError (Unavailable) is thrown
    // meanwhile; the outage is logged once when it begins and once when it ends.
    Lease Acquire();
    // The file, or the URL without its password: safe to log.
    const std::string& Path() const { return mShownPath; }
    Dialect Kind() const { return mKind; }
    // The migrations the opening ran.
    int Migrated() const { return mMigrated; }

    static bool IsPostgresUrl(std::string_view location);
    // A location with any password in it replaced by ***.
    static std::string Redacted(const std::string& location);

private:
    friend class ReadScope;

    // mayOpen false: an idle connection or DatabaseError (WouldWait), never a new one.
    Lease AcquireFromPool(bool mayOpen = true);
    void Release(std::unique_ptr<Connection> connection);
    void CheckpointLoop();
    void OnCommit(SqliteConnection& committed, int frames);
    void EmptyLog(SqliteConnection& committed);
    std::unique_ptr<Connection> Open();
    std::unique_ptr<Connection> Reconnect();

    std::string mPath;
    std::string mShownPath;
    Dialect mKind;
    int mMigrated = 0;
    std::chrono::steady_clock::time_point mRetryAt{};
    std::chrono::milliseconds mBackOff{0};
    OutageLog mOutage;
    WriteGate mGate;
    std::mutex mCheckpointing; // one checkpoint at a time: SQLite refuses a second without waiting
    std::mutex mMutex;
    std::vector<std::unique_ptr<Connection>> mIdle;
    std::condition_variable mStopSignal;
    bool mStopping = false;
    bool mLogGrowing = false; // a commit saw the log past kPassiveFrames
    bool mLogLong = false;    // ... past kRestartFrames
    std::thread mCheckpointer;
};

} // namespace parkfuse::server
