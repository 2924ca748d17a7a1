#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string_view>

namespace parkfuse::server {

// The log of database outages: one line when the database stops answering and one when it
// answers again, with how long it was gone and how many attempts failed meanwhile, instead
// of a line for every request that met it. Safe from any thread.
class OutageLog {
public:
    // A connection could not be made, or one was found lost; reason may be empty.
    void Failed(std::string_view reason);
    // The database answered; ends an outage. Cheap when there is none.
    void Answered();
    bool Down() const { return mDown; }

private:
    std::mutex mMutex;
    std::atomic<bool> mDown{false};
    std::chrono::steady_clock::time_point mSince;
    int64_t mFailures = 0;
};

} // namespace parkfuse::server
