#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace engine {

// Copies an SQLite WAL back into its database every ~100 ms on a thread and connection of its own, so
// that no commit on the game thread ever pays for a checkpoint. PASSIVE: it never waits for a writer.
// After a complete checkpoint it also restarts the log from its top with a one-page write of its own:
// the writer that restarts the log syncs the log's header, which would otherwise be the game's next commit.
class WalCheckpointer {
public:
    // Opens its own connection to `file`; Running() is false when that failed (the store then still
    // works, only its WAL grows until the next open).
    explicit WalCheckpointer(const std::filesystem::path& file,
                             std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    ~WalCheckpointer();   // stops the thread, then one last checkpoint
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool Running() const { return mThread.joinable(); }
    // Called after each commit; the thread skips rounds in which nothing was written.
    void NoteWrite() { mDirty.store(true, std::memory_order_relaxed); }

private:
    void Run();
    void Round();
    void RestartLog();
    int Checkpoint(int mode, int* logFrames = nullptr, int* copiedFrames = nullptr);

    sqlite3* mDb = nullptr;
    std::chrono::milliseconds mInterval;
    std::atomic<bool> mDirty{false};
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStop = false;
    std::thread mThread;
};

} // namespace engine
