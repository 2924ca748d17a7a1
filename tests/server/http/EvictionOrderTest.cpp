#include "server/http/EvictionOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace parkfuse::server {
namespace {

using Phase = ConnectionProgress::Phase;
using std::chrono::milliseconds;

constexpr int64_t kMs = 1'000'000; // steady-clock ticks are nanoseconds here
constexpr int64_t kNow = 100'000 * kMs;

// A connection whose phase began this many milliseconds ago, with this many bytes.
struct Named {
    std::string name;
    ConnectionProgress progress;
};

Named Make(std::string name, Phase phase, int64_t agoMs, int64_t bytes = 0)
{
    return {std::move(name), {phase, kNow - agoMs * kMs, bytes}};
}

// The order in which a full front closes connections to make room: stalled requests by
// pace (none begun counts as the slowest), then young ones, then served idle ones; never
// busy ones.
TEST(EvictionOrderTest, SlowAndSilentGiveWayBeforeServedAndNewClients)
{
    const EvictionOrder order(milliseconds(1000), kNow);
    std::vector<Named> connections{
        Make("new client, no byte yet", Phase::Fresh, 1),
        Make("new client, request arriving", Phase::Head, 2, 40),
        Make("idle 4 s after its reply", Phase::Idle, 4000),
        Make("idle 1 s after its reply", Phase::Idle, 1000),
        Make("trickling 1 byte a second", Phase::Head, 9000, 9),
        Make("trickling 10 bytes a second", Phase::Head, 3000, 30),
        Make("silent for 3 s", Phase::Fresh, 3000),
        Make("silent for 1.5 s", Phase::Fresh, 1500),
        Make("trickling 1 byte a second, younger", Phase::Head, 2000, 2),
    };
    const std::vector<std::string> expected{
        "silent for 3 s",
        "silent for 1.5 s",
        "trickling 1 byte a second",
        "trickling 1 byte a second, younger",
        "trickling 10 bytes a second",
        "new client, request arriving",
        "new client, no byte yet",
        "idle 4 s after its reply",
        "idle 1 s after its reply",
    };
    std::sort(connections.begin(), connections.end(),
        [&order](const Named& a, const Named& b) { return order.Before(a.progress, b.progress); });
    std::vector<std::string> names;
    for (const auto& connection : connections) {
        names.push_back(connection.name);
        EXPECT_TRUE(EvictionOrder::MayGiveWay(connection.progress)) << connection.name;
    }
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(EvictionOrder::MayGiveWay(Make("being answered", Phase::Busy, 60000).progress));
}

} // namespace
} // namespace parkfuse::server
