#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace parkfuse::server {

// Limits password guesses. Each source address has a few free failures, then must wait
// before each next attempt, twice as long after every further failure; its count is
// forgotten after a quiet day or a successful sign-in. A higher ceiling on the failures of
// all addresses together stops guessing spread over many; an address that has signed in
// since the start is exempt from it (its own wait still applies), so that no crowd of
// guessers locks a known operator out. Times in seconds.
class LoginLimiter {
public:
    static constexpr int64_t kFreeFailures = 3;
    static constexpr int64_t kFirstWait = 1;
    static constexpr int64_t kLongestWait = 15 * 60;
    static constexpr int64_t kForgetAfter = 24 * 60 * 60;
    static constexpr size_t kGlobalFailures = 60; // within kGlobalWindow
    static constexpr int64_t kGlobalWindow = 60;
    static constexpr size_t kMaxTracked = 10'000; // addresses with failures kept
    static constexpr size_t kMaxKnown = 64;       // addresses that signed in

    struct Verdict {
        bool allowed = true;
        bool global = false;    // refused by the ceiling of all addresses
        int64_t retryAfter = 0; // when refused
    };

    Verdict Check(const std::string& source, int64_t now);
    void Failed(const std::string& source, int64_t now);
    void Succeeded(const std::string& source);
    // The wait after an address's count-th failure.
    static int64_t WaitAfter(int64_t failures);

private:
    struct Record {
        int64_t failures = 0;
        int64_t last = 0;
    };

    void Forget(int64_t now);

    std::mutex mMutex;
    std::map<std::string, Record> mSources;
    std::deque<int64_t> mRecent; // every failure's time within the global window
    std::deque<std::string> mKnown;
};

} // namespace parkfuse::server
