#pragma once

#include <atomic>

namespace engine {

class Collider2D;

// A component that hears when another object's collider starts or stops overlapping a collider
// of its own object (ColliderContacts tells it, once a frame). Counts its live instances, so the
// contact pass costs nothing while there are none.
class ColliderContactListener {
public:
    virtual void OnContactEnter(Collider2D& other) = 0;
    virtual void OnContactExit(Collider2D& other) = 0;

    static int LiveCount() { return sLive.load(std::memory_order_relaxed); }

protected:
    ColliderContactListener() { sLive.fetch_add(1, std::memory_order_relaxed); }
    ColliderContactListener(const ColliderContactListener&) = delete;
    ColliderContactListener& operator=(const ColliderContactListener&) = delete;
    ~ColliderContactListener() { sLive.fetch_sub(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<int> sLive{0};
};

} // namespace engine
