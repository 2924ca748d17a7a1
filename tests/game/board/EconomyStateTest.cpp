/*
 * Compares the JSON that EconomyState() returns with expected values in two situations: before the
 * services have loaded, and with a board, a balance and a speed-up in place. The second test buys
 * a car and asks again, so a later call has to show the new state.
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
                                     "board":[],"speedupRest":0.0,"runningCars":[],"guideStep":0,
                                     "recycleHint":false})"));
    // Checked after the call, because a lookup inside EconomyState() that created a service would
    // show up here.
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
    EXPECT_EQ(state.at("coins"), 5000.0);
    EXPECT_EQ(state.at("diamonds"), 12.0);
    EXPECT_EQ(state.at("level"), 4);
    EXPECT_EQ(state.at("speedupRest"), 90.0);
    EXPECT_EQ(state.at("board"), json::parse(R"([{"index":0,"placeType":1,"id":3,"effective":true},
                                                 {"index":2,"placeType":2,"id":4001,"effective":false}])"));
    // What the shop offers: level 4 - 4 sells level 1 for coins, 4 - 2 up to level 2 for diamonds.
    EXPECT_EQ(state.at("quickBuy"), json::parse(R"({"level":1,"price":100.0})"));
    EXPECT_EQ(state.at("minPrice"), 100.0);
    EXPECT_EQ(state.at("fastLevel"), 1);
    EXPECT_EQ(state.at("purchaseLevel"), 2);
    // The speed-up of 90 seconds is running, yet 8 is expected: this figure leaves its doubling
    // out.
    EXPECT_EQ(state.at("earnSpeed"), 8.0) << "level 3 on the track: 4 a second at twice the rate";
    EXPECT_EQ(state.at("purchaseRecords"), json::object());
    EXPECT_EQ(state.at("needsRecycle"), false);
    Board().BuyCar(1, 1, MoneyType::Coin, true);
    // The key is the car's level and the value the number bought; JSON object keys are strings,
    // hence "1".
    EXPECT_EQ(EconomyState().at("purchaseRecords"), json::parse(R"({"1":1})"));
}
