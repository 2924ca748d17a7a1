#include "engine/prefs/WalCheckpointer.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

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
    // This connection never writes rows; it must not checkpoint on its own either. The read makes it
    // open the log: until a connection has read the file, it does not know the file is in WAL mode and
    // a checkpoint through it does nothing.
    sqlite3_exec(mDb, "PRAGMA wal_autocheckpoint=0; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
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
        Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
        lock.lock();
    }
}

void WalCheckpointer::Checkpoint(int mode)
{
    const int rc = sqlite3_wal_checkpoint_v2(mDb, nullptr, mode, nullptr, nullptr);
    // BUSY only means another connection is checkpointing or writing; the next round catches up.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        spdlog::warn("Preference store: checkpoint failed: {}", sqlite3_errmsg(mDb));
}

} // namespace engine
