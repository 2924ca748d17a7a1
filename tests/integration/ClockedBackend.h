#pragma once

#include "server/api/ApiServer.h"
#include "server/api/ApiService.h"
#include "server/db/Database.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace parkfuse::test {

// The service core the parkfuse-server program runs (shipped seed, a SQLite file, the earning
// rules of a tables folder) on a free loopback port, with a clock the test moves: a game whose
// time runs faster than the wall clock is then judged by its own time.
class ClockedBackend {
public:
    ClockedBackend(const std::filesystem::path& folder, const std::filesystem::path& tables, int64_t now);
    ~ClockedBackend();
    ClockedBackend(const ClockedBackend&) = delete;
    ClockedBackend& operator=(const ClockedBackend&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    void SetNow(int64_t now) { mNow = now; }
    int64_t Now() const { return mNow; }
    server::Database& Store() { return *mDatabase; }

private:
    std::atomic<int64_t> mNow;
    std::unique_ptr<server::Database> mDatabase;
    std::unique_ptr<server::ApiService> mService;
    std::unique_ptr<server::ApiServer> mServer;
    std::thread mServing;
    int mPort = 0;
};

} // namespace parkfuse::test
