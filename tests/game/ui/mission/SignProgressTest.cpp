#include "game/ui/mission/MissionDialog.h"

#include <gtest/gtest.h>

namespace {

struct SignCase {
    int signTimes;
    bool signedToday;
    float progress;
};

// The bar runs from the first tile to the seventh: (k - 1) / 6 with k the day of the cycle,
// full right after the seventh sign-in, empty again the next day.
TEST(SignProgressTest, TheBarFollowsTheDayOfTheCycle)
{
    const SignCase cases[] = {
        {0, false, 0.f},       {1, true, 0.f},         {2, false, 1.f / 6.f}, {4, true, 3.f / 6.f},
        {6, true, 5.f / 6.f},  {7, true, 1.f},         {7, false, 0.f},       {8, true, 0.f},
        {14, true, 1.f},       {13, false, 5.f / 6.f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Vornhal::MissionDialog::SignProgress(c.signTimes, c.signedToday), c.progress)
            << c.signTimes << (c.signedToday ? " signed today" : "");
}

} // namespace
