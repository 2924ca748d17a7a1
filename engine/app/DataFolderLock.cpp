#include "engine/app/DataFolderLock.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

// The process id the holder wrote into the file; empty when it cannot be read.
std::string HolderOf(int fd)
{
    char buffer[32] = {};
    const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0)
        return {};
    std::string_view text(buffer, static_cast<std::size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return text.find_first_not_of("0123456789") == std::string_view::npos ? std::string(text) : std::string();
}

void WriteHolder(int fd)
{
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        spdlog::debug("Cannot write the process id into the lock file: {}", std::strerror(errno));
}

} // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error)
{
    const auto file = folder / kFileName;
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "Cannot open the lock file " + file.string() + ": " + std::strerror(errno) + ".";
        return nullptr;
    }
    int result = 0;
    while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            const std::string holder = HolderOf(fd);
            error = "Parkfuse is already running on the data folder " + folder.string()
                + (holder.empty() ? std::string() : " (process " + holder + ")")
                + "; close it first, or start with --data-dir for another folder.";
            close(fd);
            return nullptr;
        }
        // A file system without locks (some network mounts) must not keep the game from starting.
        spdlog::warn("Cannot lock the data folder {} ({}); a second game on it would not be stopped",
                     folder.string(), std::strerror(why));
    }
    WriteHolder(fd);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock()
{
    close(mFd); // drops the lock; the file stays, it is taken again by the next start
}

} // namespace engine
