/*
 * Works out what the options leave open: thread counts from the usable cores, and paths for the
 * database, seed and tables when none was given. It also splits listen addresses and translates
 * the options into the HTTP front's own. Paths are computed on each call from the environment or
 * the program's folder; nothing is stored.
 */
#include "server/app/ServerOptions.h"

#include "engine/util/ProgramFolder.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sched.h>

namespace parkfuse::server {

size_t ServerOptions::Cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the cores this process may use, so one pinned to 2 of 16 gets 2. The call can fail
    // when the kernel's mask is larger than the set; the hardware's count, which may be 0 if
    // unknown, then serves.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

size_t ServerOptions::DefaultIoThreads()
{
    return std::clamp(Cores(), kMinIoThreads, kMaxIoThreads);
}

size_t ServerOptions::DefaultWorkers()
{
    return std::clamp(Cores(), kMinWorkers, kMaxWorkers);
}

std::string ServerOptions::DataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset; otherwise the folder would become "/parkfuse" at the
    // root.
    if (xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/parkfuse";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : ".") + "/.local/share/parkfuse";
}

std::string ServerOptions::DatabasePath() const
{
    return db.empty() ? DataFolder() + "/server.sqlite3" : db;
}

std::string ServerOptions::SeedPath() const
{
    if (!seed.empty()) {
        return seed;
    }
    // The shipped seed: the source tree's for a server started from its build tree, else the
    // installed copy beside the program.
    const std::filesystem::path here = engine::ProgramFolder();
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a symbolic link to the build folder
    // matches. An error, such as a build folder that does not exist, gives false and leads to the
    // installed copy.
    if (std::filesystem::equivalent(here, PARKFUSE_BUILD_BIN_DIR, ec)) {
        return PARKFUSE_SERVER_SEED;
    }
    return (here / PARKFUSE_INSTALLED_SEED).lexically_normal().string();
}

std::string ServerOptions::TablesPath() const
{
    if (!tables.empty()) {
        return tables;
    }
    const std::filesystem::path here = engine::ProgramFolder();
    std::error_code ec;
    if (std::filesystem::equivalent(here, PARKFUSE_BUILD_BIN_DIR, ec)) {
        return PARKFUSE_SERVER_TABLES;
    }
    return (here / PARKFUSE_INSTALLED_TABLES).lexically_normal().string();
}

bool ServerOptions::SplitAddress(const std::string& listen, std::string& host, int& port)
{
    // The last colon splits, so "[::1]:8787" gives the host "[::1]", brackets kept.
    const size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    const std::string_view digits = std::string_view(listen).substr(colon + 1);
    int value = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end test refuses "80x", which from_chars would read as 80. "-1" and "70000" parse but
    // fall outside the range. The outputs are written only after this passes.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 0 || value > 65535) {
        return false;
    }
    host = listen.substr(0, colon);
    port = value;
    return true;
}

} // namespace parkfuse::server

namespace parkfuse::server {

HttpFront::Options ServerOptions::FrontOptions() const
{
    auto millis = [](double seconds) { return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)); };
    HttpFront::Options front;
    front.ioThreads = ioThreads;
    front.workers = threads;
    front.maxConnections = maxConnections;
    front.maxPerSource = maxPerAddress;
    front.limits.headDeadline = millis(requestTimeout);
    front.limits.idleTimeout = millis(idleTimeout);
    front.limits.maxUploadBody = maxSaveBytes;
    front.limits.firstByteTimeout = millis(firstByteTimeout);
    // A request younger than this is given the time to arrive before it is judged by its pace.
    front.limits.progressGrace = std::min(millis(firstByteTimeout), std::chrono::milliseconds(1000));
    return front;
}

} // namespace parkfuse::server
