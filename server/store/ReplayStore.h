#pragma once

#include "server/store/RequestMark.h"

#include <atomic>
#include <cstdint>
#include <string_view>

namespace parkfuse::server {

class Connection;
class Database;

// Marks of state-changing requests already served, kept in the database so that a restart or
// another process does not serve them again: signatures (rows older than any accepted time
// stamp are pruned) and idempotency keys per account (kept, since a key may come back
// however late).
class ReplayStore {
public:
    ReplayStore(Database& database, int64_t windowSeconds)
        : mDatabase(database), mWindow(windowSeconds)
    {
    }

    // Records a mark inside the caller's open transaction, whose change it belongs to.
    // Throws AlreadyServed when it was recorded before. Does nothing for no mark.
    static void Record(Connection& connection, const RequestMark* mark);
    // Counts one served change and now and then drops marks too old to be accepted again.
    void Served(int64_t now);
    // Records a signature on its own; false when it was seen before.
    bool Admit(std::string_view sign, int64_t timestamp, int64_t now);

private:
    Database& mDatabase;
    int64_t mWindow;
    std::atomic<uint32_t> mServed{0};
};

} // namespace parkfuse::server
