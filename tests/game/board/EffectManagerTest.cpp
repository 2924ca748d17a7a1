/*
 * Plays the pooled effects on the shown board and steps through frames to see when their objects
 * appear and go away. ShowBoard has to come first, because the manager and its pools belong to the
 * board view it creates.
 */
#include "BoardViewFixture.h"

#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"
#include "engine/ui/Label.h"
#include "game/board/EffectManager.h"

#include <gtest/gtest.h>

using namespace Vornhal;
using board_testing::BoardViewTest;

TEST_F(BoardViewTest, ACoinBurstOfTenPiecesEndsAfterOnePointEightSecondsWithOneCallback)
{
    ShowBoard(8, {}, true);
    EffectManager& effects = *EffectManager::Instance();
    engine::GameObject& coins = *canvas->FindChild("Effects/coinsRoot");
    ASSERT_EQ(coins.ChildCount(), 10u);
    int calls = 0;
    double endedAt = -1;
    const double start = app->App().Clock().Time();
    effects.PlayCoinsEffect([&] {
        ++calls;
        endedAt = app->App().Clock().Time() - start;
    });
    EXPECT_TRUE(coins.ActiveSelf());
    // 36 frames, a third of the burst's 1.8 seconds, so the pieces are measured while it still
    // plays.
    Seconds(0.6f);
    // Scattered round the centre, within the template's distances.
    const engine::Vec2 centre = coins.Transform().WorldPosition();
    for (std::size_t i = 0; i < coins.ChildCount(); ++i) {
        const engine::Vec2 p = coins.Child(i).Transform().WorldPosition() - centre;
        const float distance = std::hypot(p.x, p.y);
        EXPECT_GE(distance, effects.minR - 1) << i;
        EXPECT_LE(distance, effects.maxR + 1) << i;
    }
    // Runs to about twice the expected end, so that a second callback would raise the count to 2.
    Seconds(3);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(endedAt, 1.8, 0.1);
    EXPECT_FALSE(coins.ActiveSelf());

    // Without a callback, and for diamonds.
    effects.PlayDiamondsEffect();
    EXPECT_TRUE(canvas->FindChild("Effects/diamondsRoot")->ActiveSelf());
    Seconds(2);
    EXPECT_FALSE(canvas->FindChild("Effects/diamondsRoot")->ActiveSelf());
}

TEST_F(BoardViewTest, AFullPoolOfEarnLabelsDropsTheExtraText)
{
    ShowBoard(8, {}, true);
    EffectManager& effects = *EffectManager::Instance();
    engine::GameObject& pool = Node("PlayPanel/Track/runningEarn");
    const std::size_t size = pool.ChildCount();
    ASSERT_GE(size, 2u);
    // One text more than there are labels. With two labels, +0 and +1 are shown and +2 is dropped;
    // the loop below proves that it replaced neither.
    for (std::size_t i = 0; i <= size; ++i)
        effects.PlayRunningEarnEffect("+" + std::to_string(i));
    for (std::size_t i = 0; i < size; ++i) {
        EXPECT_TRUE(pool.Child(i).ActiveSelf()) << i;
        EXPECT_EQ(pool.Child(i).Child(0).GetComponent<engine::Label>()->Text(), "+" + std::to_string(i));
    }
    Seconds(0.6f);
    for (std::size_t i = 0; i < size; ++i)
        EXPECT_FALSE(pool.Child(i).ActiveSelf()) << i;
    // Once the labels have gone idle, the pool hands them out again from the first.
    effects.PlayRunningEarnEffect("+again");
    EXPECT_TRUE(pool.Child(0).ActiveSelf());
    EXPECT_EQ(pool.Child(0).Child(0).GetComponent<engine::Label>()->Text(), "+again");
}
