/*
 * Turns a stream of failures and successes into one line per outage edge, with mDown as the state
 * both methods share.
 */
#include "server/db/OutageLog.h"

#include <spdlog/spdlog.h>

namespace parkfuse::server {

void OutageLog::Failed(std::string_view reason)
{
    const std::lock_guard lock(mMutex);
    ++mFailures;
    if (mDown) {
        return;
    }
    mDown = true;
    mSince = std::chrono::steady_clock::now();
    // Restarts the count with this failure, dropping the previous outage's total.
    mFailures = 1;
    spdlog::error("database unavailable{}{}; requests are answered 503 until it is back",
        reason.empty() ? "" : ": ", reason);
}

void OutageLog::Answered()
{
    if (!mDown) {
        return;
    }
    const std::lock_guard lock(mMutex);
    // Checked again under the lock: of two threads that both saw the outage, only one logs its
    // end.
    if (!mDown) {
        return;
    }
    mDown = false;
    spdlog::warn("database reachable again after {:.1f} s; {} attempts failed meanwhile",
        std::chrono::duration<double>(std::chrono::steady_clock::now() - mSince).count(), mFailures);
}

} // namespace parkfuse::server
