#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace parkfuse::server {

class HttpSession;

// The open connections, capped in all and per source address. When a cap is reached, a new
// connection takes the place of the one that gives way first in EvictionOrder: a request
// trickling slowest or none begun past the grace, then the oldest younger one, then the
// longest idle; connections with a request in hand are never closed for room.
class ConnectionTable {
public:
    // perSource 0: no limit per source address.
    ConnectionTable(size_t capacity, size_t perSource, std::chrono::steady_clock::duration grace)
        : mCapacity(capacity > 0 ? capacity : 1), mPerSource(perSource), mGrace(grace)
    {
    }

    void Add(const std::shared_ptr<HttpSession>& session);
    void Remove(const HttpSession* session);
    // True when one more connection fits, closing another to make room if need be.
    bool MakeRoom();
    // True when one more connection from this source fits, closing another of the same
    // source to make room if need be.
    bool MakeRoomFor(const std::string& source);
    // Closes every connection (after its reply, where one is being made).
    void CloseAll();
    size_t Size() const;

private:
    // Every connection, or those of one source.
    std::vector<std::shared_ptr<HttpSession>> Snapshot(const std::string* source = nullptr) const;
    // Closes the connection that gives way first among the open ones (of one source when
    // given); true when one did, or when fewer than limit were open anyway.
    bool Evict(const std::vector<std::shared_ptr<HttpSession>>& sessions, size_t limit, const std::string* source);

    size_t mCapacity;
    size_t mPerSource;
    std::chrono::steady_clock::duration mGrace;
    mutable std::mutex mMutex;
    std::unordered_map<const HttpSession*, std::weak_ptr<HttpSession>> mSessions;
    // Each source's connections, so that its limit is kept without looking at all the others.
    std::unordered_map<std::string, std::unordered_map<const HttpSession*, std::weak_ptr<HttpSession>>> mBySource;
};

} // namespace parkfuse::server
