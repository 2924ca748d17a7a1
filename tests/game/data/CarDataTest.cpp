/*
 * Checks the stored forms of a board place and of a work shift, and the earnings of a car. A
 * place's phase, its Count, is drawn at random on the first read or save and then kept, so most
 * tests pass in a draw with a fixed answer that also records how often and with what range it was
 * called. Stored text is compared as a whole, which fixes member order and number format. Broken
 * input is expected to add to an error list and leave initial values instead of throwing.
 */
#include "game/data/CarData.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"
#include "game/data/Work.h"
#include "game/data/WorkData.h"

#include <gtest/gtest.h>

using GameData::CarData;
using GameData::Work;
using namespace Vornhal;

namespace {

class CarDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameConfig::SetLoader(nullptr);
        // Drops the current instance after the loader is removed, so the next use starts from
        // initial values and not from a table another test loaded.
        GameConfig::Destroy();  // initial values: EarnInterval 3
    }
    void TearDown() override { GameConfig::Destroy(); }

    // A draw that records its range and answers a fixed value.
    UniformFloat Fixed(float value)
    {
        // Captures the fixture, so the returned draw must not be used after the test has ended.
        return [this, value](float lo, float hi) {
            ++draws;
            lastLo = lo;
            lastHi = hi;
            return value;
        };
    }
    int draws = 0;
    // Starts at -1, which no expected range contains, so a draw that never ran cannot pass for one
    // from 0 to 3.
    float lastLo = -1, lastHi = -1;
};

} // namespace

TEST_F(CarDataTest, FirstReadOfTheUnsetPhaseDrawsFromZeroToEarnIntervalAndKeepsIt)
{
    CarData car(0, PlaceType::Car, 1);
    EXPECT_FALSE(car.HasCount());
    EXPECT_FLOAT_EQ(car.Count(Fixed(2.25f)), 2.25f);
    EXPECT_EQ(lastLo, 0.0f);
    EXPECT_EQ(lastHi, 3.0f);
    // The second source would answer 0.5, but the phase is already fixed and the source is not
    // asked; the draw count stays at 1.
    EXPECT_FLOAT_EQ(car.Count(Fixed(0.5f)), 2.25f);
    EXPECT_EQ(draws, 1);

    // The seed makes the 200 draws the same on each run.
    GameRandom::Seed(7);
    for (int i = 0; i < 200; ++i) {
        CarData fresh;
        float phase = fresh.Count();  // the game's random source
        ASSERT_GE(phase, 0.0f);
        ASSERT_LE(phase, 3.0f);
        ASSERT_EQ(fresh.Count(), phase);
    }
}

TEST_F(CarDataTest, StoredRecordHasItsMembersInOrder)
{
    CarData car(3, PlaceType::Car, 5);
    car.effective = true;
    car.SetCount(1.5f);
    // The place type is written twice, as placeType and as PlaceType, and readers of the stored
    // text may meet either.
    EXPECT_EQ(car.ToJson(Fixed(0)).dump(), R"({"index":3,"placeType":1,"id":5,"effective":true,"Count":1.5,"PlaceType":1})");

    CarData box(0, PlaceType::Box, 4003);
    box.SetCount(0.1f);
    // The phase is a float, and 0.1f widened to double would print as 0.10000000149011612. The
    // stored text must keep the short form.
    EXPECT_EQ(box.ToJson(Fixed(0)).dump(), R"({"index":0,"placeType":2,"id":4003,"effective":false,"Count":0.1,"PlaceType":2})");
    EXPECT_EQ(draws, 0);
}

// Saving counts as a first read: the phase is drawn, written and kept, so the car in memory agrees
// with its record.
TEST_F(CarDataTest, SavingAnUnsetPhaseDrawsIt)
{
    CarData car(1, PlaceType::Car, 2);
    EXPECT_EQ(car.ToJson(Fixed(0.75f)).dump(), R"({"index":1,"placeType":1,"id":2,"effective":false,"Count":0.75,"PlaceType":1})");
    EXPECT_TRUE(car.HasCount());
}

TEST_F(CarDataTest, ReadingSetsThePresentMembersOnly)
{
    std::vector<std::string> errors;
    CarData car = CarData::FromJson(nlohmann::json::parse(R"({"index":4,"placeType":1,"id":6})"), errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(car.index, 4);
    EXPECT_EQ(car.id, 6);
    EXPECT_FALSE(car.effective);
    EXPECT_FALSE(car.HasCount());  // no Count stored: drawn on the first read
    EXPECT_FLOAT_EQ(car.Count(Fixed(1.0f)), 1.0f);
    EXPECT_EQ(draws, 1);

    // The two place types disagree here, and PlaceType wins over placeType.
    CarData box = CarData::FromJson(nlohmann::json::parse(R"({"placeType":1,"Count":2.5,"PlaceType":2})"), errors);
    EXPECT_EQ(box.GetPlaceType(), PlaceType::Box);
    EXPECT_FLOAT_EQ(box.Count(Fixed(0)), 2.5f);

    // Two members have the wrong type, a string for index and a number for effective. Each adds
    // one error and keeps its initial value, while the valid id is still read.
    CarData broken = CarData::FromJson(nlohmann::json::parse(R"({"index":"seven","effective":1,"id":9})"), errors);
    EXPECT_EQ(broken.index, 0);
    EXPECT_FALSE(broken.effective);
    EXPECT_EQ(broken.id, 9);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(CarDataTest, BoardRoundTripsAndSkipsBrokenEntries)
{
    // Filled with 11 before 2, but the text must list 2 first: places are ordered as numbers,
    // where an order by key text would put "11" before "2".
    std::map<int, CarData> cars;
    cars[11] = CarData(11, PlaceType::Car, 3);
    cars[2] = CarData(2, PlaceType::Box, 4001);
    cars[11].SetCount(2);
    cars[2].SetCount(0);
    const std::string text = CarData::SaveBoard(cars, Fixed(0));
    EXPECT_EQ(text, R"({"2":{"index":2,"placeType":2,"id":4001,"effective":false,"Count":0.0,"PlaceType":2},)"
                    R"("11":{"index":11,"placeType":1,"id":3,"effective":false,"Count":2.0,"PlaceType":1}})");

    std::vector<std::string> errors;
    auto loaded = CarData::LoadBoard(text, errors);
    EXPECT_TRUE(errors.empty());
    // Saving what was loaded must give the very same text, so repeated saves never change a board.
    EXPECT_EQ(CarData::SaveBoard(loaded, Fixed(0)), text);

    // A key that is no number and an entry that is no object cost one error each, and place 6 is
    // still loaded.
    auto partial = CarData::LoadBoard(R"({"x":{"id":1},"5":7,"6":{"index":6,"placeType":1,"id":2}})", errors);
    EXPECT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial.at(6).id, 2);
    EXPECT_EQ(errors.size(), 2u);

    errors.clear();
    // Text that does not parse and a root that is not an object each give an empty board and one
    // error.
    EXPECT_TRUE(CarData::LoadBoard("{not json", errors).empty());
    EXPECT_TRUE(CarData::LoadBoard("[]", errors).empty());
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(CarDataTest, PerEarnOnAndOffTheTrack)
{
    LevelProperty row;
    row.level = 4;
    row.perEarn = 10;
    row.effectiveRate = 1.5f;
    LevelData levels({row});

    CarData car(0, PlaceType::Car, 4);
    EXPECT_DOUBLE_EQ(car.PerEarn(levels), 10);
    car.effective = true;
    // On the track the earnings are multiplied by the row's rate: 10 · 1.5 = 15.
    EXPECT_DOUBLE_EQ(car.PerEarn(levels), 15);
    EXPECT_EQ(car.GetConfig(levels), levels.GetLevelProperty(4));

    // A level without a row has no config and earns 0, so callers need no check of their own
    // before asking for earnings.
    CarData unknown(1, PlaceType::Car, 9);
    EXPECT_EQ(unknown.GetConfig(levels), nullptr);
    EXPECT_DOUBLE_EQ(unknown.PerEarn(levels), 0);
}

TEST(WorkRecord, StoredFormAndRoundTrip)
{
    Work none;
    // The id -1 stands for no shift, and the lookups below find neither a row nor a start time for
    // it.
    EXPECT_EQ(none.Save(), R"({"id":-1,"record":""})");

    std::vector<std::string> errors;
    Work running = Work::Load(R"({"id":2003,"record":"2026-12-24 10:00:00"})", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(running.id, 2003);
    EXPECT_EQ(running.Save(), R"({"id":2003,"record":"2026-12-24 10:00:00"})");

    WorkData table({WorkProperty{2003, "Taxi Shift", 1, 33000, 30}});
    ASSERT_NE(running.GetProperty(table), nullptr);
    EXPECT_EQ(running.GetProperty(table)->duration, 30);
    EXPECT_EQ(none.GetProperty(table), nullptr);

    ASSERT_TRUE(running.GetRecord().has_value());
    EXPECT_EQ(*running.GetRecord(), DateTime::FromCivil(2026, 12, 24, 10, 0, 0));
    EXPECT_EQ(none.GetRecord(), std::nullopt) << "no shift, no start";
    // A start time that cannot be read is no load error; it shows up only as a missing record.
    // That is why the single error counted at the end comes from the cut-off text alone.
    EXPECT_EQ(Work::Load(R"({"id":2003,"record":"yesterday"})", errors).GetRecord(), std::nullopt);

    Work broken = Work::Load("{\"id\":", errors);
    EXPECT_EQ(broken.id, -1);
    EXPECT_EQ(errors.size(), 1u);
}
