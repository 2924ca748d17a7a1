#include "BoardViewFixture.h"

#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "game/board/CarItem.h"
#include "game/board/RunningCar.h"
#include "game/board/TouchMask.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Vornhal;
using board_testing::BoardViewTest;

namespace {

using Views = std::map<int, std::string>;

// Player level 8 with the tutorial passed: two level-3 cars, a level-2 car, a box and a level-3
// car on the track that starts driving at once.
const std::vector<BoardViewTest::Stored> kBoard = {
    {0, 3}, {1, 3}, {2, 2}, {3, 4001, false, -1, PlaceType::Box}, {4, 3, true, 0},
};
// Has to be kept in step with kBoard, since every expectation built by With starts from it.
const Views kViews = {{0, "L3"}, {1, "L3"}, {2, "L2"}, {3, "box"}, {4, "L3 track"}};

// Works on its own copy, so the shared table stays as it is. A text sets a place and an empty
// optional clears it: {0, {}} with {7, "L3"} describes the car of place 0 moved to place 7.
Views With(Views views, const std::map<int, std::optional<std::string>>& changes)
{
    for (const auto& [place, text] : changes)
        if (text)
            views[place] = *text;
        else
            views.erase(place);
    return views;
}

} // namespace

TEST_F(BoardViewTest, TheViewsFollowEveryDrop)
{
    struct Case {
        const char* what;
        const char* target; // a node path, or none for a release over nothing
        std::map<int, std::optional<std::string>> changes;
        // The stored track car drives in every case; only a drop onto the track adds a second.
        int runningCars = 1;
    };
    // Each drag takes the level 3 car from place 0, so the target alone decides the outcome. Place
    // 2 holds another level and exchanges, place 1 holds the same level and merges to level 4,
    // while the box and the track car refuse the drop.
    const std::vector<Case> cases = {
        {"move", "PlayPanel/Place7", {{0, {}}, {7, "L3"}}},
        {"exchange", "PlayPanel/Place2", {{0, "L2"}, {2, "L3"}}},
        {"merge", "PlayPanel/Place1", {{0, {}}, {1, "L4"}}},
        {"recycle", "PlayPanel/recycleArea", {{0, {}}}},
        {"onto the track", "PlayPanel/Track", {{0, "L3 track"}}, 2},
        {"onto a box", "PlayPanel/Place3", {}},
        {"onto a car on the track", "PlayPanel/Place4", {}},
        {"back onto its own place", "PlayPanel/Place0", {}},
        {"over nothing", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh board for each case, as the drag before has changed the last one.
        ShowBoard(8, kBoard, true);
        ASSERT_EQ(Views(), kViews);
        ASSERT_EQ(View().RunningCars().size(), 1u) << "the stored track car drives";
        Drag(Centre(Place(0)), c.target != nullptr ? Centre(c.target) : Nowhere());
        EXPECT_EQ(Views(), With(kViews, c.changes));
        EXPECT_EQ(View().RunningCars().size(), static_cast<std::size_t>(c.runningCars));
        // The drag's own pieces are gone again.
        EXPECT_EQ(View().SelectedItem(), nullptr);
        EXPECT_FALSE(Node("PlayPanel/cursor").ActiveSelf());
        // The quick buy and the recycle area trade places during a drag, and a refused drop must
        // swap them back too.
        EXPECT_TRUE(Node("PlayPanel/buttonBuy").ActiveSelf());
        EXPECT_FALSE(Node("PlayPanel/recycleArea").ActiveSelf());
        for (const auto& [place, item] : View().CarItems())
            EXPECT_FALSE(item->Selected()) << place;
        // Converting to std::string makes this compare the text; two char pointers would compare
        // addresses.
        EXPECT_EQ(Node("PlayPanel/mergeEffect").ActiveSelf(), std::string(c.what) == "merge");
    }
}

TEST_F(BoardViewTest, OnlyAParkedCarCanBePickedUp)
{
    ShowBoard(8, kBoard, true);
    // A box, a car on the track and an empty place, in that order.
    for (const int place : {3, 4, 7}) {
        SCOPED_TRACE(place);
        Press(Centre(Place(place)));
        EXPECT_EQ(View().SelectedItem(), nullptr);
        EXPECT_FALSE(Node("PlayPanel/cursor").ActiveSelf());
        // Ends this press, so the next place gets one of its own.
        Pointer(engine::InputEvent::Kind::PointerUp, Centre(Place(place)));
    }
    // A parked car: it dims, the cursor carries its picture, the recycle area replaces the
    // quick buy and shows the car's price.
    Press(Centre(Place(0)));
    CarItem* picked = View().SelectedItem();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->Index(), 0);
    EXPECT_FLOAT_EQ(picked->Show->Alpha().value_or(0), CarItem::alphaSelected);
    EXPECT_TRUE(Node("PlayPanel/cursor").ActiveSelf());
    EXPECT_EQ(Node("PlayPanel/cursor/Show").GetComponent<engine::Image>()->SpriteKey(), "Board/car_03");
    EXPECT_FALSE(Node("PlayPanel/buttonBuy").ActiveSelf());
    EXPECT_TRUE(Node("PlayPanel/recycleArea").ActiveSelf());
    EXPECT_EQ(View().DisplayText("recycleValue"), "30");
    // The car goes back to its own place, so the item picked above still exists and can be read
    // again.
    Pointer(engine::InputEvent::Kind::PointerUp, Nowhere());
    EXPECT_FLOAT_EQ(picked->Show->Alpha().value_or(0), CarItem::alphaUnSelected);
}

TEST_F(BoardViewTest, DisplaysShowPriceEarningsTrackAndSpeedUp)
{
    ShowBoard(8, kBoard, true);
    // 4 + 4 + 2 a second parked, 3's 4 doubled on the track.
    EXPECT_EQ(View().DisplayText("totalEarnSpeed"), "18/s");
    EXPECT_EQ(View().DisplayText("optimalLevel"), "Lv.1");
    EXPECT_EQ(View().DisplayText("optimalCost"), "100");
    EXPECT_EQ(View().DisplayText("effectiveValue"), "1/6");

    // Recycling shows the lower earnings at once; a purchase raises the price.
    Drag(Centre(Place(0)), Centre("PlayPanel/recycleArea"));
    EXPECT_EQ(View().DisplayText("totalEarnSpeed"), "14/s");
    Tap(Centre("PlayPanel/buttonBuy"));
    EXPECT_EQ(Views(), With(kViews, {{0, "L1"}}));
    EXPECT_EQ(View().DisplayText("optimalCost"), "107");
    EXPECT_EQ(View().DisplayText("totalEarnSpeed"), "15/s");

    EXPECT_FALSE(Node("PlayPanel/inSpeedup").ActiveSelf());
    Board().RunAcceleration(90);
    Frames(1);
    EXPECT_TRUE(Node("PlayPanel/inSpeedup").ActiveSelf());
    EXPECT_TRUE(Node("PlayPanel/speedupEffect").ActiveSelf());
    EXPECT_EQ(View().DisplayText("totalEarnSpeed"), "30/s");
    Seconds(10.5f);
    EXPECT_EQ(View().DisplayText("speedupCount"), "79");
    Seconds(80);
    EXPECT_FALSE(Node("PlayPanel/inSpeedup").ActiveSelf());
    EXPECT_FALSE(Node("PlayPanel/speedupEffect").ActiveSelf());
    EXPECT_EQ(View().DisplayText("totalEarnSpeed"), "15/s");
}

TEST_F(BoardViewTest, TouchMasksHoldTheDragsOffUntilTheLastCloses)
{
    ShowBoard(8, kBoard, true);
    // Each active mask counts once, and switching its object off takes it out of the count.
    engine::GameObject& first = canvas->CreateChild("DialogA");
    first.AddComponent<TouchMask>();
    engine::GameObject& second = canvas->CreateChild("DialogB");
    second.AddComponent<TouchMask>();
    EXPECT_EQ(TouchController2D::Instance()->MaskCount(), 2);
    Drag(Centre(Place(0)), Centre(Place(7)));
    EXPECT_EQ(Views(), kViews);
    // One mask is still open, so the same drag has to fail again.
    first.SetActive(false);
    Drag(Centre(Place(0)), Centre(Place(7)));
    EXPECT_EQ(Views(), kViews);
    second.SetActive(false);
    EXPECT_TRUE(TouchController2D::Instance()->IsTouchEnabled());
    Drag(Centre(Place(0)), Centre(Place(7)));
    EXPECT_EQ(Views(), With(kViews, {{0, {}}, {7, "L3"}}));
}

TEST_F(BoardViewTest, AFullBoardBuysNothing)
{
    std::vector<Stored> full;
    // Levels 1 to 4 in turn over all twelve places: place 5 gets 1 + 5 % 4 = 2.
    for (int place = 0; place < 12; ++place)
        full.push_back({place, 1 + place % 4});
    ShowBoard(8, full, true);
    const double coins = Wallet().Coins();
    Tap(Centre("PlayPanel/buttonBuy"));
    EXPECT_EQ(Toasts(), std::vector<std::string>{"There is no empty place!"});
    EXPECT_EQ(Wallet().Coins(), coins);
    EXPECT_EQ(View().CarItems().size(), 12u);
}

TEST_F(BoardViewTest, BoxesOpenAndTrackCarsComeOffThroughTheirButtons)
{
    ShowBoard(8, kBoard, true);
    const double coins = Wallet().Coins();
    Tap(Centre(Place(3)));
    EXPECT_EQ(Views(), With(kViews, {{3, {}}}));
    EXPECT_EQ(Wallet().Coins(), coins + 300) << "the box's award";

    // The item is kept across the tap, because the car stays at place 4 and only leaves the track.
    CarItem* onTrack = View().CarItems().at(4);
    ASSERT_TRUE(onTrack->cancelButton->ActiveSelf());
    // The button is reached through its item and not by a node path, so its centre is worked out
    // here.
    const engine::Rect button = onTrack->cancelButton->Transform().WorldRect();
    Tap({button.x + button.width / 2, button.y + button.height / 2});
    EXPECT_EQ(Views(), With(kViews, {{3, {}}, {4, "L3"}}));
    EXPECT_FALSE(onTrack->cancelButton->ActiveSelf());
    // The driving car has to vanish with the track state, or the track would show a car that is
    // parked.
    EXPECT_TRUE(View().RunningCars().empty());
    EXPECT_EQ(View().DisplayText("effectiveValue"), "0/6");
}

TEST_F(BoardViewTest, TheQuickBuyButtonFollowsPurchasesFromTheShop)
{
    ShowBoard(8, kBoard, true);
    Wallet().SetCoins(1e6);
    // The shop's buy: a purchase of the quick-buy level raises the button's price at once.
    Board().BuyCar(5, 1, MoneyType::Coin, false);
    EXPECT_EQ(View().DisplayText("optimalCost"), "107");
    Board().BuyCar(6, 1, MoneyType::Coin, false);
    EXPECT_EQ(View().DisplayText("optimalCost"), "114");
    // What the button shows is what a tap charges.
    const double coins = Wallet().Coins();
    Tap(Centre("PlayPanel/buttonBuy"));
    EXPECT_NEAR(coins - Wallet().Coins(), 114.49, 1e-3);
    EXPECT_EQ(View().DisplayText("optimalCost"), "122");
}

TEST_F(BoardViewTest, TheRecycleHintShowsWhileAFullBoardHasNothingToMerge)
{
    // Twelve cars of levels 1 to 7 and 1 to 5: levels 1 to 5 come in pairs.
    std::vector<Stored> full;
    for (int place = 0; place < 12; ++place)
        full.push_back({place, 1 + place % 7});
    ShowBoard(8, full, true);
    const auto hint = [&] {
        Frames(1);
        return Node("PlayPanel/recycleHint").ActiveSelf();
    };
    EXPECT_FALSE(hint()) << "pairs still merge";

    // Level 8 is the top level here: a pair of them merges no more.
    const struct {
        std::vector<int> levels;
        bool hinted;
        const char* why;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8, 8}, true, "only top-level cars share a level"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8, 7}, false, "two level-7 cars merge"},
        {{1, 1, 3, 4, 5, 6, 7, 8, 8, 8, 8, 8}, false, "two level-1 cars merge"},
    };
    for (const auto& c : cases) {
        for (int place = 0; place < 12; ++place)
            Board().GetCarData(place)->id = c.levels[static_cast<std::size_t>(place)];
        EXPECT_EQ(hint(), c.hinted) << c.why;
    }

    // A car on the track still counts: taken off, it merges.
    for (int place = 0; place < 12; ++place)
        Board().GetCarData(place)->id = std::min(place + 1, 8);
    Board().GetCarData(11)->id = 3;
    Board().GetCarData(11)->effective = true;
    EXPECT_FALSE(hint()) << "the level-3 car on the track pairs with the parked one";
    Board().GetCarData(11)->id = 8;
    Board().GetCarData(11)->effective = false;
    ASSERT_TRUE(hint());

    // Hidden while a car is dragged (the recycle area takes its place), back after the drop.
    Press(Centre(Place(0)));
    Pointer(engine::InputEvent::Kind::PointerMove, Centre(Place(0)) + engine::Vec2{0, 40});
    EXPECT_FALSE(hint());
    EXPECT_TRUE(Node("PlayPanel/recycleArea").ActiveSelf());
    Pointer(engine::InputEvent::Kind::PointerUp, Centre("PlayPanel/recycleArea"));
    // Recycled: a place is free, so the hint goes.
    EXPECT_FALSE(hint());
    EXPECT_EQ(Board().GetEmptyPlace(), 0);

    // A gift box on the board is a way on too.
    Board().GenerateRandomBox();
    EXPECT_EQ(Board().GetCarData(0)->GetPlaceType(), PlaceType::Box);
    EXPECT_FALSE(hint());
}
