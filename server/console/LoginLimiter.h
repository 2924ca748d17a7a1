#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

namespace parkfuse::server {

// Limits password guesses: after kMaxFailures failed logins within kWindow seconds, every
// attempt is refused until the oldest of them leaves the window. One limit for all
// clients: the console has few operators, and a guesser gains nothing from many addresses.
class LoginLimiter {
public:
    static constexpr size_t kMaxFailures = 5;
    static constexpr int64_t kWindow = 60;

    // False while attempts are refused.
    bool Allows(int64_t now);
    void Failed(int64_t now);

private:
    void Forget(int64_t now);

    std::mutex mMutex;
    std::deque<int64_t> mFailures;
};

} // namespace parkfuse::server
