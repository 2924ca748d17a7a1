/*
 * Decides whether a source may try a password now, from the failures reported before. Failed and
 * Succeeded feed the records that Check reads, all under one mutex, and time comes from the
 * caller. Check and Failed first call Forget, which bounds the memory used.
 */
#include "server/console/LoginLimiter.h"

#include <algorithm>

namespace parkfuse::server {

int64_t LoginLimiter::WaitAfter(int64_t failures)
{
    if (failures < kFreeFailures) {
        return 0;
    }
    // The third failure waits 1 s, the fourth 2 s, the twelfth 512 s; the thirteenth would give
    // 1024 and is cut to 900. The limit of 30 keeps the shift within 64 bits.
    const int64_t doublings = std::min<int64_t>(failures - kFreeFailures, 30);
    return std::min(kFirstWait << doublings, kLongestWait);
}

// The caller must hold mMutex.
void LoginLimiter::Forget(int64_t now)
{
    while (!mRecent.empty() && mRecent.front() <= now - kGlobalWindow) {
        mRecent.pop_front();
    }
    if (mSources.size() < kMaxTracked) {
        return;
    }
    std::erase_if(mSources, [now](const auto& entry) { return entry.second.last <= now - kForgetAfter; });
    // Still full (guesses from very many addresses): the one quiet longest goes.
    while (mSources.size() >= kMaxTracked) {
        mSources.erase(std::min_element(mSources.begin(), mSources.end(),
            [](const auto& a, const auto& b) { return a.second.last < b.second.last; }));
    }
}

LoginLimiter::Verdict LoginLimiter::Check(const std::string& source, int64_t now)
{
    const std::lock_guard lock(mMutex);
    Forget(now);
    Verdict verdict;
    const auto found = mSources.find(source);
    // The age is tested again here because Forget drops old sources only when the table is full.
    if (found != mSources.end() && found->second.last > now - kForgetAfter) {
        const int64_t until = found->second.last + WaitAfter(found->second.failures);
        if (now < until) {
            verdict.allowed = false;
            verdict.retryAfter = until - now;
            return verdict;
        }
    }
    const bool known = std::find(mKnown.begin(), mKnown.end(), source) != mKnown.end();
    if (!known && mRecent.size() >= kGlobalFailures) {
        verdict.allowed = false;
        verdict.global = true;
        // The ceiling can lift once the oldest recent failure leaves the window.
        verdict.retryAfter = std::max<int64_t>(mRecent.front() + kGlobalWindow - now, 1);
    }
    return verdict;
}

void LoginLimiter::Failed(const std::string& source, int64_t now)
{
    const std::lock_guard lock(mMutex);
    Forget(now);
    mRecent.push_back(now);
    Record& record = mSources[source];
    if (record.last <= now - kForgetAfter) {
        record.failures = 0;
    }
    ++record.failures;
    record.last = now;
}

void LoginLimiter::Succeeded(const std::string& source)
{
    const std::lock_guard lock(mMutex);
    mSources.erase(source);
    if (std::find(mKnown.begin(), mKnown.end(), source) == mKnown.end()) {
        if (mKnown.size() >= kMaxKnown) {
            mKnown.pop_front();
        }
        mKnown.push_back(source);
    }
}

} // namespace parkfuse::server
