/*
 * Keeps the times of failed sign-ins, oldest in front, and counts those inside the window; Forget
 * expects its caller to hold the mutex.
 */
#include "server/console/LoginLimiter.h"

namespace parkfuse::server {

void LoginLimiter::Forget(int64_t now)
{
    // A failure at 100 still counts at 159 and is dropped at 160.
    while (!mFailures.empty() && mFailures.front() <= now - kWindow) {
        mFailures.pop_front();
    }
}

bool LoginLimiter::Allows(int64_t now)
{
    const std::lock_guard lock(mMutex);
    Forget(now);
    return mFailures.size() < kMaxFailures;
}

void LoginLimiter::Failed(int64_t now)
{
    const std::lock_guard lock(mMutex);
    Forget(now);
    mFailures.push_back(now);
}

} // namespace parkfuse::server
