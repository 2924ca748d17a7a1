/*
 * Checks how cars drive round the road: track length, speed, lap counting and the delayed start of
 * cars stored on the track. Tests show a board, drag a car onto the track or load one already
 * there, let time pass with Seconds and read the running cars from the view. The level table is
 * rewritten before the board is shown, so each lap time is a known 30 seconds.
 */
#include "BoardViewFixture.h"

#include "game/board/CarItem.h"
#include "game/board/RunningCar.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vornhal;
using board_testing::BoardViewTest;

namespace {

class TrackTest : public BoardViewTest {
protected:
    // Every level laps in 30 seconds.
    void SetUp() override
    {
        BoardViewTest::SetUp();
        std::string table = LevelTable();
        // The replaced text, 13 characters long, no longer matches the search, so the loop ends
        // after the last row.
        for (std::size_t at = table.find("\"duration\":20"); at != std::string::npos; at = table.find("\"duration\":20"))
            table.replace(at, 13, "\"duration\":30");
        Write("Data/LevelData.json", table);
    }

    // The road replaced by the corners of a 100 x 100 square, clockwise from the top left.
    void SquareRoad()
    {
        engine::GameObject& path = Node("PlayPanel/Track/pathRoot");
        while (path.ChildCount() > 0) {
            engine::GameObject& old = path.Child(0);
            // Moving the old point to the canvas takes it out of the path at once, so the loop
            // ends even if Destroy acts later.
            old.SetParent(canvas);
            old.Destroy();
        }
        const engine::Vec2 corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        for (const auto& corner : corners) {
            engine::GameObject& point = path.CreateChild("corner");
            point.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            point.Transform().SetAnchoredPosition(corner);
        }
        // Measures the road again from the new corners; a car dragged on afterwards gets its speed
        // from the new length.
        View().InitTrack();
    }
};

} // namespace

TEST_F(TrackTest, TheShippedRoadIsAClosedLoop)
{
    ShowBoard(8, {{0, 3}}, true);
    EXPECT_GT(View().TrackLen(), 1000.f);
    Drag(Centre(Place(0)), Centre("PlayPanel/Track"));
    ASSERT_EQ(View().RunningCars().size(), 1u);
    const RunningCar& car = *View().RunningCars().at(0);
    EXPECT_FLOAT_EQ(car.Speed(), View().TrackLen() / 30.f);
    // It drives: after a second it is well past the start line.
    const engine::Vec2 start = Node("PlayPanel/Track/pathRoot").Child(0).Transform().AnchoredPosition();
    Seconds(1);
    const engine::Vec2 now = car.Transform().AnchoredPosition();
    EXPECT_GT(std::abs(now.x - start.x) + std::abs(now.y - start.y), 20.f);
}

// The length counts three sides, 300, so the speed is 300 / 30 = 10, yet a lap covers all four
// sides and takes 40 seconds. After 10.05 s the car is near the second corner, after 39.75 s it
// has driven 397.5 units and no lap counts, and after 40.25 s the first one does.
TEST_F(TrackTest, ASquareRoadOf300LapsIn40Seconds)
{
    ShowBoard(8, {{0, 3}}, true);
    SquareRoad();
    EXPECT_FLOAT_EQ(View().TrackLen(), 300.f) << "the closing side is not counted";
    Drag(Centre(Place(0)), Centre("PlayPanel/Track"));
    ASSERT_EQ(View().RunningCars().size(), 1u);
    const RunningCar& car = *View().RunningCars().at(0);
    EXPECT_FLOAT_EQ(car.Speed(), 10.f);
    Seconds(10.05f);
    EXPECT_NEAR(car.Transform().AnchoredPosition().x, 100.f, 1.f);
    EXPECT_NEAR(car.Transform().AnchoredPosition().y, 0.f, 1.f);
    Seconds(29.7f);
    EXPECT_EQ(car.Laps(), 0);
    Seconds(0.5f);
    EXPECT_EQ(car.Laps(), 1) << "back at the first corner after 400 units";
    Seconds(40);
    EXPECT_EQ(car.Laps(), 2);
}

TEST_F(TrackTest, StoredTrackCarsStartAfterTheirOwnPhaseUnlessTakenOff)
{
    ShowBoard(8, {{0, 3, true, 2.5f}, {1, 3, true, 1.0f}}, true);
    // The board started 0.5 s after the view; 0.17 s have passed since.
    EXPECT_TRUE(View().RunningCars().empty());
    // About 1.17 s after the board's start, past car 1's phase of 1.0 but short of car 0's 2.5.
    Seconds(1.0f);
    EXPECT_EQ(View().RunningCars().size(), 1u);
    EXPECT_TRUE(View().RunningCars().contains(1));
    View().CarItems().at(0)->OnClickCancel();
    // Runs well past 2.5 s, when car 0 would have started had it not been taken off.
    Seconds(3);
    EXPECT_EQ(View().RunningCars().size(), 1u) << "the car taken off never starts";
    EXPECT_FALSE(Board().GetCarData(0)->effective);
}
