#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace parkfuse::server {

class Database;

// Signatures of state-changing requests already served. Kept in the database, so a
// restart does not reopen the window; rows older than any accepted time stamp are pruned.
class ReplayStore {
public:
    ReplayStore(Database& database, int64_t windowSeconds)
        : mDatabase(database), mWindow(windowSeconds)
    {
    }

    // Records a request's signature; false when it was seen before.
    bool Admit(std::string_view sign, int64_t timestamp, int64_t now);

private:
    Database& mDatabase;
    int64_t mWindow;
    std::atomic<uint32_t> mAdmitted{0};
};

} // namespace parkfuse::server
