#pragma once

#include "server/http/ConnectionProgress.h"

#include <chrono>
#include <cstdint>

namespace parkfuse::server {

// Which connection gives way first when the front is full, so that the cap protects clients
// that are served well: first those that have held a slot past the grace without a whole
// request, the slowest (fewest bytes a second) first and the longest waiting among equals;
// then those accepted or begun within the grace, oldest first; last those served and idle
// until their next request, longest idle first. A connection being answered never gives way.
// (Served ones come last because slow connections that are closed come back at once: at the
// cap they are always young, and would otherwise push out every served client in turn.)
class EvictionOrder {
public:
    // now in steady-clock ticks.
    EvictionOrder(std::chrono::steady_clock::duration grace, int64_t now) : mGrace(grace.count()), mNow(now) {}

    static bool MayGiveWay(const ConnectionProgress& connection)
    {
        return connection.phase != ConnectionProgress::Phase::Busy;
    }
    // True when a gives way before b; both may give way.
    bool Before(const ConnectionProgress& a, const ConnectionProgress& b) const;

private:
    enum class Tier { Stalled, Young, Idle };

    Tier TierOf(const ConnectionProgress& connection) const;
    int64_t Age(const ConnectionProgress& connection) const;

    int64_t mGrace;
    int64_t mNow;
};

} // namespace parkfuse::server
