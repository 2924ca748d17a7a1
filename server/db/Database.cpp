#include "server/db/Database.h"

#include "server/db/DatabaseError.h"
#include "server/db/PgConnection.h"
#include "server/db/ReadScope.h"
#include "server/db/Schema.h"

#include <algorithm>
#include <regex>

namespace parkfuse::server {
namespace {

constexpr auto kCheckpointInterval = std::chrono::milliseconds(100);
// Connections kept for reuse; more may be open while requests are in flight.
constexpr size_t kMaxIdle = 256;
constexpr auto kFirstBackOff = std::chrono::milliseconds(50);
constexpr auto kLongestBackOff = std::chrono::milliseconds(2000);

} // namespace

std::string Database::Redacted(const std::string& url)
{
    static const std::regex kUserPassword(R"(^([a-z]+://[^:/@]*):[^@/]*@)");
    static const std::regex kPasswordParameter(R"(([?&]password=)[^&]*)");
    return std::regex_replace(std::regex_replace(url, kUserPassword, "$1:***@"), kPasswordParameter, "$1***");
}

Database::Lease::Lease(Database& owner, std::unique_ptr<Connection> connection)
    : mOwner(&owner), mOwned(std::move(connection)), mConnection(mOwned.get())
{
}

Database::Lease::~Lease()
{
    if (mOwned) {
        mOwner->Release(std::move(mOwned));
    }
}

bool Database::IsPostgresUrl(std::string_view location)
{
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

Database::Database(std::string location, LogKeeping keeping)
    : mPath(std::move(location)),
      mShownPath(Redacted(mPath)),
      mKind(IsPostgresUrl(mPath) ? Dialect::Postgres : Dialect::Sqlite)
{
    auto first = Open();
    mMigrated = Schema::Migrate(*first);
    mIdle.push_back(std::move(first));
    if (mKind == Dialect::Sqlite) {
        // The network threads never open one themselves: theirs are here before the first
        // request, or a burst of them at start would wait for the workers.
        while (mIdle.size() < kKeptForReadsAtOnce) {
            mIdle.push_back(Open());
        }
        if (keeping == LogKeeping::Background) {
            mCheckpointer = std::thread([this] { CheckpointLoop(); });
        }
    }
}

// Leases must be gone by now, because returning one uses this object's mutex and idle list.
Database::~Database()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mStopSignal.notify_all();
    if (mCheckpointer.joinable()) {
        // Joined without holding mMutex: the thread needs that mutex to wake up and see mStopping,
        // so holding it here would deadlock.
        mCheckpointer.join();
    }
    std::lock_guard lock(mMutex);
    if (mKind == Dialect::Sqlite && !mIdle.empty()) {
        // The cast holds because Open creates nothing but SqliteConnection for this dialect.
        static_cast<SqliteConnection&>(*mIdle.front()).Checkpoint();
    }
}

Database::Lease Database::Acquire()
{
    if (Connection* scoped = ReadScope::Pinned(*this)) {
        return Lease(*scoped);
    }
    return AcquireFromPool();
}

Database::Lease Database::AcquireFromPool(bool mayOpen)
{
    {
        std::lock_guard lock(mMutex);
        // The network threads never open a connection: on SQLite the last few idle ones are
        // theirs, and a thread that may wait opens one of its own instead.
        const size_t kept = mayOpen && mKind == Dialect::Sqlite ? kKeptForReadsAtOnce : 0;
        if (mIdle.size() > kept) {
            auto connection = std::move(mIdle.back());
            mIdle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    if (!mayOpen) {
        // Opening reads the file's header, which may wait for a lock held elsewhere.
        throw DatabaseError(DatabaseError::Fault::WouldWait, "no idle connection");
    }
    return Lease(*this, mKind == Dialect::Postgres ? Reconnect() : Open());
}

std::unique_ptr<Connection> Database::Reconnect()
{
    {
        std::lock_guard lock(mMutex);
        if (std::chrono::steady_clock::now() < mRetryAt) {
            mOutage.Failed({});
            throw DatabaseError(DatabaseError::Fault::Unavailable, "database unavailable; retrying");
        }
    }
    try {
        auto connection = Open();
        mOutage.Answered();
        std::lock_guard lock(mMutex);
        mBackOff = std::chrono::milliseconds(0);
        return connection;
    } catch (const DatabaseError& error) {
        mOutage.Failed(error.what());
        // Requests fail fast until the next try instead of each waiting for a time-out.
        std::lock_guard lock(mMutex);
        mBackOff = std::min(std::max(mBackOff * 2, std::chrono::milliseconds(kFirstBackOff)),
            std::chrono::milliseconds(kLongestBackOff));
        mRetryAt = std::chrono::steady_clock::now() + mBackOff;
        throw;
    }
}

void Database::Release(std::unique_ptr<Connection> connection)
{
    if (!connection->Usable()) {
        mOutage.Failed("connection lost");
        return;
    }
    mOutage.Answered();
    std::lock_guard lock(mMutex);
    if (mIdle.size() < kMaxIdle) {
        mIdle.push_back(std::move(connection));
    }
}

std::unique_ptr<Connection> Database::Open()
{
    if (mKind == Dialect::Postgres) {
        return std::make_unique<PgConnection>(mPath);
    }
    return std::make_unique<SqliteConnection>(
        mPath, [this](SqliteConnection& committed, int frames) { OnCommit(committed, frames); }, &mGate);
}

void Database::OnCommit(SqliteConnection& committed, int frames)
{
    if (frames < kPassiveFrames) {
        return;
    }
    if (frames >= kMostFrames) {
        EmptyLog(committed);
        return;
    }
    const bool restart = frames >= kRestartFrames;
    {
        std::lock_guard lock(mMutex);
        if (mLogLong || (mLogGrowing && !restart)) {
            return;
        }
        (restart ? mLogLong : mLogGrowing) = true;
    }
    mStopSignal.notify_all();
}

void Database::EmptyLog(SqliteConnection& committed)
{
    // The committing writer still holds its pass: no other may begin until the log is empty,
    // and the checkpointer's restart waits at the gate. Its passive copy may be running; that
    // one never waits, so waiting for it here cannot deadlock.
    bool emptied = false;
    {
        std::lock_guard hold(mCheckpointing);
        emptied = committed.RestartLog();
    }
    if (emptied) {
        std::lock_guard lock(mMutex);
        mLogLong = false;
        mLogGrowing = false;
    }
}

void Database::CheckpointLoop()
{
    SqliteConnection connection(mPath);
    std::unique_lock lock(mMutex);
    for (;;) {
        mStopSignal.wait_for(lock, kCheckpointInterval, [this] { return mStopping || mLogLong || mLogGrowing; });
        if (mStopping) {
            return;
        }
        const bool logLong = mLogLong;
        mLogLong = false;
        mLogGrowing = false;
        lock.unlock();
        // A passive copy never finishes while writers keep appending, so a long log is
        // copied and emptied with the writers held at the gate. That pause brakes writers
        // that outrun the disk and keeps the log near its limit; while this thread gets no
        // core, the writers brake themselves at kMostFrames (EmptyLog).
        const auto copyBack = [&] {
            std::lock_guard hold(mCheckpointing);
            return connection.Checkpoint();
        };
        if (logLong || copyBack() >= kRestartFrames) {
            mGate.Alone([&] {
                std::lock_guard hold(mCheckpointing);
                connection.RestartLog();
            });
        }
        lock.lock();
    }
}

} // namespace parkfuse::server
