/*
 * Exercises the stored queue of diamond changes on their way to the backend. Add gives a change
 * its number, MarkSent, Delivered and Dropped refer to it by that number, and Waiting sums what no
 * balance reply covers yet. An outbox reads the stored record through Load, which is how a second
 * instance picks up where the first stopped.
 */
#include "support/GameApp.h"

#include "game/backend/DiamondOutbox.h"
#include "game/persistence/LocalCache.h"

#include <gtest/gtest.h>

using namespace Vornhal;

TEST(DiamondOutboxTest, ChangesWaitInOrderAcrossARestartWithDistinctSequenceNumbers)
{
    game_testing::GameApp app;
    {
        DiamondOutbox outbox;
        outbox.Load();
        EXPECT_EQ(outbox.Add(10, "Add_Box_1").seq, 1);
        EXPECT_EQ(outbox.Add(10, "Add_Box_1").seq, 2) << "two equal changes are two changes";
        outbox.Add(-4, "Cost_Speedup");
        outbox.MarkSent(1, 1700000000);
        // 10 + 10 - 4 = 16: marking change 1 as sent does not take it out of the sum.
        EXPECT_DOUBLE_EQ(outbox.Waiting(), 16);
    }
    DiamondOutbox reloaded; // as after a kill
    reloaded.Load();
    ASSERT_EQ(reloaded.Count(), 3u);
    EXPECT_EQ(reloaded.Front()->seq, 1);
    EXPECT_EQ(reloaded.Front()->sentAt, 1700000000) << "a resend repeats the first send";
    EXPECT_EQ(reloaded.Front()->source, "Add_Box_1");
    reloaded.Delivered(1);
    reloaded.Dropped(3);
    // Numbers 1 to 3 were given out, so the next is 4 even though 3 was just dropped; 2 and 4
    // remain for the next load.
    EXPECT_EQ(reloaded.Add(1, "x").seq, 4) << "numbers are never reused";
    DiamondOutbox again;
    again.Load();
    ASSERT_EQ(again.Count(), 2u);
    EXPECT_EQ(again.Front()->seq, 2);
}

TEST(DiamondOutboxTest, AConfirmedChangeCountsUntilABalanceQueriedAfterItAnswers)
{
    game_testing::GameApp app;
    DiamondOutbox outbox;
    outbox.Load();
    outbox.Add(10, "a");
    const auto before = outbox.QueryMark();
    outbox.Delivered(1);
    EXPECT_DOUBLE_EQ(outbox.Waiting(), 10) << "not yet in any balance reply";
    const auto after = outbox.QueryMark();
    // A mark ties a reply to the moment of its query: the one taken before Delivered(1) is
    // accepted but leaves the 10 in the sum, the one taken after it clears the sum.
    EXPECT_TRUE(outbox.BalanceAnswered(before));
    EXPECT_DOUBLE_EQ(outbox.Waiting(), 10) << "that query was sent before the confirmation";
    EXPECT_TRUE(outbox.BalanceAnswered(after));
    EXPECT_DOUBLE_EQ(outbox.Waiting(), 0);
    EXPECT_FALSE(outbox.BalanceAnswered(before)) << "an older reply arriving late is ignored";
}

TEST(DiamondOutboxTest, AnUnreadableRecordGivesAnEmptyOutbox)
{
    game_testing::GameApp app;
    LocalCache::SetString(DiamondOutbox::STORE_KEY, "[not an object");
    DiamondOutbox outbox;
    outbox.Load();
    EXPECT_EQ(outbox.Count(), 0u);
    EXPECT_EQ(outbox.Add(1, "x").seq, 1);
}
