#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace parkfuse::server {

class HttpSession;

// The open connections, capped. When the cap is reached a new connection takes the place of
// the one idle longest; failing that, of the one that has spent longest on an unfinished
// request head. Connections with a request in hand are never closed for room.
class ConnectionTable {
public:
    explicit ConnectionTable(size_t capacity) : mCapacity(capacity > 0 ? capacity : 1) {}

    void Add(const std::shared_ptr<HttpSession>& session);
    void Remove(const HttpSession* session);
    // True when one more connection fits, closing another to make room if need be.
    bool MakeRoom();
    // Closes every connection (after its reply, where one is being made).
    void CloseAll();
    size_t Size() const;

private:
    std::vector<std::shared_ptr<HttpSession>> Snapshot() const;

    size_t mCapacity;
    mutable std::mutex mMutex;
    std::unordered_map<const HttpSession*, std::weak_ptr<HttpSession>> mSessions;
};

} // namespace parkfuse::server
