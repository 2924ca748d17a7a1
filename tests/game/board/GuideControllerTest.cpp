/*
 * Checks the tutorial on the real board view: which step it resumes at for a stored profile, and
 * the whole walk from the first purchase to the track. The step decides what the player may do,
 * through the touch mask that holds off drags and the locks on single kinds of move.
 */
#include "BoardViewFixture.h"

#include "game/board/GuideController.h"
#include "game/services/PlayerService.h"

#include <gtest/gtest.h>

using namespace Vornhal;
using board_testing::BoardViewTest;
using Step = GuideController::Step;

namespace {

// Usable only after ShowBoard, which creates the view that holds the controller.
GuideController& Guide() { return *GuideController::Instance(); }

} // namespace

TEST_F(BoardViewTest, TheTutorialResumesAtTheStepTheProfileTells)
{
    struct Case {
        const char* what;
        int level;
        std::vector<Stored> board;
        bool trackFlag;
        Step step;
    };
    // At level 1 the cars decide: fewer than two give the first step, two or more of level 1 the
    // merge, and a higher car ends the tutorial. At level 2 the track flag decides.
    const std::vector<Case> cases = {
        {"fresh install", 1, {}, false, Step::FirstClick},
        {"one car", 1, {{0, 1}}, false, Step::FirstClick},
        {"a box is no car", 1, {{0, 1}, {1, 4001, false, -1, PlaceType::Box}}, false, Step::FirstClick},
        {"two cars", 1, {{0, 1}, {5, 1}}, false, Step::SecondMerge},
        {"three cars", 1, {{0, 1}, {1, 1}, {2, 1}}, false, Step::SecondMerge},
        {"a car above level 1 at level 1", 1, {{0, 1}, {1, 2}}, false, Step::None},
        {"merged, never on the track", 2, {{0, 2}}, false, Step::ThirdTrack},
        {"done", 2, {{0, 2}}, true, Step::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowBoard(c.level, c.board, c.trackFlag);
        EXPECT_EQ(Guide().CurrentStep(), c.step);
        EXPECT_EQ(Node("Guide/canvas").ActiveSelf(), c.step != Step::None);
        // Only the first step keeps the board's drags off.
        EXPECT_EQ(TouchController2D::Instance()->MaskCount(), c.step == Step::FirstClick ? 1 : 0);
        // The first step needs no recycle lock, as its mask already keeps every drag off. The
        // later steps allow drags and so must protect the cars they need.
        EXPECT_EQ(Board().GetLock(MoveResult::Recycle), c.step == Step::SecondMerge || c.step == Step::ThirdTrack);
    }
}

TEST_F(BoardViewTest, AFirstPlayerIsWalkedFromTheQuickBuyToTheTrack)
{
    ShowBoard(1, {});
    ASSERT_EQ(Guide().CurrentStep(), Step::FirstClick);
    // Step 1: only the quick buy is open; drags are off.
    const engine::Rect hole = Node("Guide/canvas/toucher").Transform().WorldRect();
    const engine::Rect buy = Node("PlayPanel/buttonBuy").Transform().WorldRect();
    EXPECT_NEAR(hole.x, buy.x, 0.5f);
    EXPECT_NEAR(hole.width, buy.width, 0.5f);
    Tap(Centre("PlayPanel/buttonBuy"));
    // One car is not enough to merge, so the step holds until the second purchase.
    EXPECT_EQ(Guide().CurrentStep(), Step::FirstClick);
    Tap(Centre("PlayPanel/buttonBuy"));
    Frames(2);
    ASSERT_EQ(Guide().CurrentStep(), Step::SecondMerge);
    EXPECT_TRUE(Guide().FingerMoving());
    EXPECT_EQ(TouchController2D::Instance()->MaskCount(), 0);

    // Step 2: the recycle area and the track refuse the cars; moving works.
    Drag(Centre(Place(0)), Centre("PlayPanel/recycleArea"));
    // Both refused drags must leave the two cars where they were, or the merge would lack a
    // partner.
    Drag(Centre(Place(0)), Centre("PlayPanel/Track"));
    EXPECT_EQ(Views(), (std::map<int, std::string>{{0, "L1"}, {1, "L1"}}));
    // An ordinary move to the empty place 5 first, then the merge onto place 1. That leaves a
    // single level 2 car, with places 0 and 5 empty.
    Drag(Centre(Place(0)), Centre(Place(5)));
    Drag(Centre(Place(5)), Centre(Place(1)));
    Frames(2);
    EXPECT_EQ(Views(), (std::map<int, std::string>{{1, "L2"}}));
    ASSERT_EQ(Guide().CurrentStep(), Step::ThirdTrack);
    // The locks turn round here: merging closes and the track opens.
    EXPECT_TRUE(Board().GetLock(MoveResult::Merge));
    EXPECT_FALSE(Board().GetLock(MoveResult::Activate));

    // Step 3: onto the track ends the tutorial and lifts every lock.
    Drag(Centre(Place(1)), Centre("PlayPanel/Track"));
    Frames(2);
    EXPECT_TRUE(Player().GuidePassed());
    EXPECT_EQ(Guide().CurrentStep(), Step::None);
    EXPECT_FALSE(Guide().FingerMoving());
    EXPECT_FALSE(Node("Guide/canvas").ActiveSelf());
    for (const MoveResult lock : {MoveResult::Recycle, MoveResult::Merge, MoveResult::Activate})
        EXPECT_FALSE(Board().GetLock(lock));
}
