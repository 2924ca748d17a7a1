#include "server/console/LoginLimiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace parkfuse::server {
namespace {

TEST(LoginLimiterTest, TheWaitDoublesAfterTheFreeFailuresUpToItsLongest)
{
    const std::vector<std::pair<int64_t, int64_t>> waits{
        {0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 4}, {12, 512}, {13, 900}, {40, 900}, {1000, 900}};
    for (const auto& [failures, wait] : waits) {
        EXPECT_EQ(LoginLimiter::WaitAfter(failures), wait) << failures;
    }
}

// A guesser at two tries a second for 130 s beside an operator who tries every 3 s: the
// guesser gets a handful of guesses, the operator every attempt.
TEST(LoginLimiterTest, AGuesserSlowsItselfDownAndNobodyElse)
{
    LoginLimiter limiter;
    int guesses = 0;
    int operatorIn = 0;
    int operatorTries = 0;
    for (int64_t halfSeconds = 0; halfSeconds < 260; ++halfSeconds) {
        const int64_t now = 1'000'000 + halfSeconds / 2;
        if (limiter.Check("203.0.113.9", now).allowed) {
            ++guesses;
            limiter.Failed("203.0.113.9", now);
        }
        if (halfSeconds % 6 == 0) {
            ++operatorTries;
            operatorIn += limiter.Check("198.51.100.1", now).allowed ? 1 : 0;
        }
    }
    EXPECT_EQ(operatorIn, operatorTries);
    EXPECT_LE(guesses, 12);
    EXPECT_GE(guesses, LoginLimiter::kFreeFailures);

    // A quiet day forgets the failures.
    const int64_t later = 1'000'130 + LoginLimiter::kForgetAfter + 1;
    EXPECT_TRUE(limiter.Check("203.0.113.9", later).allowed);
    limiter.Failed("203.0.113.9", later);
    EXPECT_TRUE(limiter.Check("203.0.113.9", later).allowed) << "counted from one again";
}

// Guesses spread over many addresses meet the global ceiling: new addresses wait until the
// window has passed, while one that has signed in before still may.
TEST(LoginLimiterTest, TheCeilingOfAllAddressesSparesAKnownOperator)
{
    LoginLimiter limiter;
    const int64_t now = 2'000'000;
    limiter.Succeeded("198.51.100.1");
    for (size_t i = 0; i < LoginLimiter::kGlobalFailures; ++i) {
        const std::string source = "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        ASSERT_TRUE(limiter.Check(source, now).allowed) << source;
        limiter.Failed(source, now);
    }
    const auto refused = limiter.Check("10.9.9.9", now + 10);
    EXPECT_FALSE(refused.allowed);
    EXPECT_TRUE(refused.global);
    EXPECT_EQ(refused.retryAfter, LoginLimiter::kGlobalWindow - 10);
    EXPECT_TRUE(limiter.Check("198.51.100.1", now + 10).allowed);
    EXPECT_TRUE(limiter.Check("10.9.9.9", now + LoginLimiter::kGlobalWindow).allowed);
}

} // namespace
} // namespace parkfuse::server
