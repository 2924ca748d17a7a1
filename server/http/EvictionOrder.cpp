#include "server/http/EvictionOrder.h"

#include <algorithm>

namespace parkfuse::server {

int64_t EvictionOrder::Age(const ConnectionProgress& connection) const
{
    return std::max<int64_t>(mNow - connection.since, 1);
}

EvictionOrder::Tier EvictionOrder::TierOf(const ConnectionProgress& connection) const
{
    if (connection.phase == ConnectionProgress::Phase::Idle) {
        return Tier::Idle;
    }
    return Age(connection) >= mGrace ? Tier::Stalled : Tier::Young;
}

bool EvictionOrder::Before(const ConnectionProgress& a, const ConnectionProgress& b) const
{
    const Tier tierA = TierOf(a);
    const Tier tierB = TierOf(b);
    if (tierA != tierB) {
        return tierA < tierB;
    }
    if (tierA == Tier::Stalled) {
        // Bytes a tick, compared without dividing; long double keeps the products exact enough.
        const long double paceA = static_cast<long double>(a.bytes) * static_cast<long double>(Age(b));
        const long double paceB = static_cast<long double>(b.bytes) * static_cast<long double>(Age(a));
        if (paceA != paceB) {
            return paceA < paceB;
        }
    }
    return a.since < b.since;
}

} // namespace parkfuse::server
