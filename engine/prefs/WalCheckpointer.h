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
// Under writing so steady that a copy never catches up with the log (so it never restarts), the
// writer itself completes a copy once the log passes kMaxLogFrames (the copies here have done most
// of that work already), and the log starts again from its top.
class WalCheckpointer {
public:
    static constexpr int kMaxLogFrames = 2048; // about 8 MB of 4 KB pages
    // What a restarted log keeps of its file: a little above the bound, so that a log at the bound
    // is reused rather than cut and grown again.
    static constexpr long kLogSizeLimit = 9 * 1024 * 1024;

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
    // Keeps rounds from running while held: SQLite refuses a second checkpoint at once rather than
    // waiting for the first, so a writer that must checkpoint itself waits here instead.
    std::unique_lock<std::mutex> HoldRounds() { return std::unique_lock(mRoundMutex); }

private:
    void Run();
    void Round();
    void RestartLog();
    int Checkpoint(int mode, int* logFrames = nullptr, int* copiedFrames = nullptr);

    sqlite3* mDb = nullptr;
    std::chrono::milliseconds mInterval;
    std::atomic<bool> mDirty{false};
    std::mutex mMutex;
    std::mutex mRoundMutex;
    std::condition_variable mWake;
    bool mStop = false;
    std::thread mThread;
};

} // namespace engine
