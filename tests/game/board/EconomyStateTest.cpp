/*
 * Compares the JSON snapshot of the economy with known values, once before the services are loaded
 * and once on a prepared board.
 */
#include "game/board/EconomyState.h"

#include "support/BoardFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Vornhal;
using nlohmann::json;

namespace {

class EconomyStateTest : public testing_support::BoardFixture {};

} // namespace

TEST_F(EconomyStateTest, BeforeTheServicesLoadItReadsFreshAndMakesNothing)
{
    Start();
    const json state = EconomyState();
    EXPECT_EQ(state, json::parse(R"({"coins":0.0,"diamonds":0.0,"level":1,"offlineEarn":0,"guidePassed":false,
                                     "board":[],"speedupRest":0.0,"runningCars":[],"guideStep":0})"));
    // Checked after the snapshot, so a service created by reading the state would be noticed.
    EXPECT_TRUE(PlayService::IsDisposed());
    EXPECT_TRUE(ItemService::IsDisposed());
    EXPECT_TRUE(PlayerService::IsDisposed());
}

TEST_F(EconomyStateTest, ItShowsTheLoadedEconomy)
{
    StartWith(4, {{0, 3, true}, {2, 4001, false, PlaceType::Box}});
    Board().RunAcceleration(90);
    Wallet().SetDiamonds(12);
    const json state = EconomyState();
    // No coins are set here; the 5000 come from the start of the game.
    EXPECT_EQ(state.at("coins"), 5000.0);
    EXPECT_EQ(state.at("diamonds"), 12.0);
    EXPECT_EQ(state.at("level"), 4);
    EXPECT_EQ(state.at("speedupRest"), 90.0);
    // Empty places are left out: index 1 has no entry. The id holds the level for a car and the
    // box's own id for a box.
    EXPECT_EQ(state.at("board"), json::parse(R"([{"index":0,"placeType":1,"id":3,"effective":true},
                                                 {"index":2,"placeType":2,"id":4001,"effective":false}])"));
}
