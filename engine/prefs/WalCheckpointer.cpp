#include "engine/prefs/WalCheckpointer.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <string>

namespace engine {

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file, std::chrono::milliseconds interval)
    : mInterval(interval)
{
    if (sqlite3_open_v2(file.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        spdlog::warn("Preference store: no checkpoint connection to {}: {}", file.string(), sqlite3_errmsg(mDb));
        sqlite3_close(mDb);
        mDb = nullptr;
        return;
    }
    // This connection must not checkpoint on its own. The read makes it open the log: until a
    // connection has read the file, it does not know the file is in WAL mode and a checkpoint through it
    // does nothing. No busy time-out: a round that would wait is skipped instead.
    const std::string setup = "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit="
        + std::to_string(kLogSizeLimit) + "; SELECT count(*) FROM sqlite_master";
    sqlite3_exec(mDb, setup.c_str(), nullptr, nullptr, nullptr);
    mThread = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer()
{
    if (mThread.joinable()) {
        {
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        mWake.notify_all();
        mThread.join();
    }
    if (mDb != nullptr) {
        std::lock_guard round(mRoundMutex);
        // Last round: fold everything back and empty the WAL, so the file stands alone.
        Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
        sqlite3_close(mDb);
    }
}

void WalCheckpointer::Run()
{
    std::unique_lock lock(mMutex);
    while (!mStop) {
        mWake.wait_for(lock, mInterval, [this] { return mStop; });
        if (mStop)
            break;
        if (!mDirty.exchange(false, std::memory_order_relaxed))
            continue;
        lock.unlock();
        {
            std::lock_guard round(mRoundMutex);
            Round();
        }
        lock.lock();
    }
}

void WalCheckpointer::Round()
{
    int logFrames = 0, copiedFrames = 0;
    if (Checkpoint(SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames) == SQLITE_OK && logFrames > 0
        && copiedFrames == logFrames)
        RestartLog();
}

void WalCheckpointer::RestartLog()
{
    // Rewriting user_version with its own value changes nothing but writes page 1, and a write right
    // after a complete checkpoint starts the log again from its top. Skipped when the game is writing.
    if (sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    sqlite3_stmt* stmt = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(mDb, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    if (sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

int WalCheckpointer::Checkpoint(int mode, int* logFrames, int* copiedFrames)
{
    const int rc = sqlite3_wal_checkpoint_v2(mDb, nullptr, mode, logFrames, copiedFrames);
    // BUSY only means another connection is checkpointing or writing; the next round catches up.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        spdlog::warn("Preference store: checkpoint failed: {}", sqlite3_errmsg(mDb));
    return rc;
}

} // namespace engine
