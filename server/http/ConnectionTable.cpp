#include "server/http/ConnectionTable.h"

#include "server/http/EvictionOrder.h"
#include "server/http/HttpSession.h"

namespace parkfuse::server {

void ConnectionTable::Add(const std::shared_ptr<HttpSession>& session)
{
    std::lock_guard lock(mMutex);
    if (mSessions.emplace(session.get(), session).second) {
        mBySource[session->Source()].emplace(session.get(), session);
    }
}

void ConnectionTable::Remove(const HttpSession* session)
{
    std::lock_guard lock(mMutex);
    if (mSessions.erase(session) == 0) {
        return; // never added: refused for its source
    }
    const auto own = mBySource.find(session->Source());
    if (own != mBySource.end() && own->second.erase(session) > 0 && own->second.empty()) {
        mBySource.erase(own);
    }
}

bool ConnectionTable::MakeRoom()
{
    if (Size() < mCapacity) {
        return true;
    }
    // The sessions are looked at outside the lock: dropping the last reference to one
    // removes it from the table.
    return Evict(Snapshot(), mCapacity, nullptr);
}

bool ConnectionTable::MakeRoomFor(const std::string& source)
{
    if (mPerSource == 0) {
        return true;
    }
    {
        std::lock_guard lock(mMutex);
        const auto own = mBySource.find(source);
        if (own == mBySource.end() || own->second.size() < mPerSource) {
            return true;
        }
    }
    return Evict(Snapshot(&source), mPerSource, &source);
}

bool ConnectionTable::Evict(
    const std::vector<std::shared_ptr<HttpSession>>& sessions, size_t limit, const std::string* source)
{
    const EvictionOrder order(mGrace, std::chrono::steady_clock::now().time_since_epoch().count());
    size_t open = 0;
    std::shared_ptr<HttpSession> victim;
    ConnectionProgress weakest;
    for (const auto& session : sessions) {
        if (session->IsClosing() || (source != nullptr && session->Source() != *source)) {
            continue;
        }
        ++open;
        const ConnectionProgress progress = session->Progress();
        if (EvictionOrder::MayGiveWay(progress) && (victim == nullptr || order.Before(progress, weakest))) {
            victim = session;
            weakest = progress;
        }
    }
    if (open < limit) {
        return true; // the others are closing already
    }
    if (victim == nullptr) {
        return false;
    }
    victim->Close();
    return true;
}

void ConnectionTable::CloseAll()
{
    for (const auto& session : Snapshot()) {
        session->Close();
    }
}

std::vector<std::shared_ptr<HttpSession>> ConnectionTable::Snapshot(const std::string* source) const
{
    std::vector<std::shared_ptr<HttpSession>> sessions;
    std::lock_guard lock(mMutex);
    const auto* among = &mSessions;
    if (source != nullptr) {
        const auto own = mBySource.find(*source);
        if (own == mBySource.end()) {
            return sessions;
        }
        among = &own->second;
    }
    sessions.reserve(among->size());
    for (const auto& [key, weak] : *among) {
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
