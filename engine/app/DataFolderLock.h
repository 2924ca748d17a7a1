#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Held by a running game on its data folder, so that a second game started on the same folder
// stops instead of sharing the store. An flock(2) on "parkfuse.lock" in the folder: the system
// drops it however the holder ends, so a killed game never blocks the next start.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "parkfuse.lock";

    // The lock; null when another process holds it (`error` names the folder and that process)
    // or the lock file cannot be made (`error` says why).
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : mFd(fd) {}
    int mFd;
};

} // namespace engine
