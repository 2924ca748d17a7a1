/*
 * Holds weak pointers to the sessions, keyed by address, so the table keeps none of them alive. A
 * session leaves through Remove, which its destructor calls, so one that is closing still counts
 * in Size until its last reference goes. MakeRoom and CloseAll work on a Snapshot of strong
 * references, taken under the lock and used outside it.
 */
#include "server/http/ConnectionTable.h"

#include "server/http/HttpSession.h"

#include <vector>

namespace parkfuse::server {

void ConnectionTable::Add(const std::shared_ptr<HttpSession>& session)
{
    std::lock_guard lock(mMutex);
    mSessions.emplace(session.get(), session);
}

void ConnectionTable::Remove(const HttpSession* session)
{
    std::lock_guard lock(mMutex);
    mSessions.erase(session);
}

bool ConnectionTable::MakeRoom()
{
    if (Size() < mCapacity) {
        return true;
    }
    // The sessions are looked at outside the lock: dropping the last reference to one
    // removes it from the table.
    const auto sessions = Snapshot();
    size_t open = 0;
    std::shared_ptr<HttpSession> idle;
    std::shared_ptr<HttpSession> slow;
    for (const auto& session : sessions) {
        if (session->IsClosing()) {
            continue;
        }
        ++open;
        const auto phase = session->CurrentPhase();
        auto& best = phase == HttpSession::Phase::Idle ? idle : slow;
        // Busy sessions are counted but not picked. With a cap of 3 and sessions Idle since 50,
        // Head since 10 and Busy since 5, the Idle one is closed although it is the youngest.
        if (phase != HttpSession::Phase::Busy && (!best || session->PhaseSince() < best->PhaseSince())) {
            best = session;
        }
    }
    if (open < mCapacity) {
        return true; // the others are closing already
    }
    const auto& victim = idle ? idle : slow;
    if (!victim) {
        return false;
    }
    // Close only posts to the session's own thread, so the table may briefly hold more than
    // mCapacity entries.
    victim->Close();
    return true;
}

void ConnectionTable::CloseAll()
{
    for (const auto& session : Snapshot()) {
        session->Close();
    }
}

std::vector<std::shared_ptr<HttpSession>> ConnectionTable::Snapshot() const
{
    std::vector<std::shared_ptr<HttpSession>> sessions;
    std::lock_guard lock(mMutex);
    sessions.reserve(mSessions.size());
    for (const auto& [key, weak] : mSessions) {
        if (auto session = weak.lock()) {
            sessions.push_back(std::move(session));
        }
    }
    return sessions;
}
size_t ConnectionTable::Size() const
{
    std::lock_guard lock(mMutex);
    return mSessions.size();
}

} // namespace parkfuse::server
