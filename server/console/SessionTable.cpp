/*
 * Issues, looks up and drops login sessions in a map keyed by token, each time under the one
 * mutex. Expired entries leave in two ways: a new login sweeps them all, and a lookup erases the
 * one it hits. Callers get copies, so they hold no reference into the map once the lock is
 * released.
 */
#include "server/console/SessionTable.h"

#include "server/store/Token.h"

#include <algorithm>

namespace parkfuse::server {

SessionTable::Session SessionTable::Create(int64_t now)
{
    Session session{Token::UserId(), Token::UserId(), Token::UserId().substr(0, 8), now + mLifetime};
    const std::lock_guard lock(mMutex);
    // Sweeping first means a live session is evicted only when 64 unexpired ones remain. An expiry
    // equal to now already counts as ended, as it does in Find.
    std::erase_if(mSessions, [now](const auto& entry) { return entry.second.expires <= now; });
    if (mSessions.size() >= kMaxSessions) {
        mSessions.erase(std::min_element(mSessions.begin(), mSessions.end(),
            [](const auto& a, const auto& b) { return a.second.expires < b.second.expires; }));
    }
    mSessions.emplace(session.token, session);
    return session;
}

std::optional<SessionTable::Session> SessionTable::Find(std::string_view token, int64_t now)
{
    const std::lock_guard lock(mMutex);
    const auto found = mSessions.find(token);
    if (found == mSessions.end()) {
        return std::nullopt;
    }
    if (found->second.expires <= now) {
        mSessions.erase(found);
        return std::nullopt;
    }
    return found->second;
}

void SessionTable::Remove(std::string_view token)
{
    const std::lock_guard lock(mMutex);
    const auto found = mSessions.find(token);
    if (found != mSessions.end()) {
        mSessions.erase(found);
    }
}

} // namespace parkfuse::server
