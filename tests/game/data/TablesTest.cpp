/*
 * Exercises the game's data tables, from parsing rows to looking them up, drawing them by weight
 * and computing costs and rewards. Tables are built either from JSON through FromJson or directly
 * from row vectors, and both ways can report problems as text in an error list while still
 * producing a table. Lookups hand out pointers to rows, with null for an unknown id or index. The
 * price and icon hooks of LevelProperty are static, so a test that sets one clears it again before
 * it ends.
 */
#include "game/data/AssistantData.h"
#include "game/data/AwardsData.h"
#include "game/data/CheckinData.h"
#include "game/data/LanguageData.h"
#include "game/data/LevelData.h"
#include "game/data/LotteryData.h"
#include "game/data/TaskData.h"
#include "game/data/WorkData.h"

#include <gtest/gtest.h>

using namespace Vornhal;
using nlohmann::json;

namespace {

// True when a single message contains both texts, in either order. Requiring both in the same
// entry ties a problem to its table even when several tables write to one list.
bool Mentions(const std::vector<std::string>& errors, const std::string& a, const std::string& b)
{
    for (const auto& e : errors)
        if (e.find(a) != std::string::npos && e.find(b) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(LevelProperty, CostGoesThroughThePriceScaleAndSkinCostsNothing)
{
    LevelProperty row;
    row.level = 2;
    row.buyCost1 = 1500;
    row.buyCost2 = 150;
    EXPECT_DOUBLE_EQ(row.GetCost(MoneyType::Coin), 1500);  // no board yet: scale 1
    EXPECT_DOUBLE_EQ(row.GetCost(MoneyType::Diamond), 150);

    // The scale depends on the row's level and applies to coin and diamond prices alike: for level
    // 2, 1500 × 2 = 3000 and 150 × 2 = 300. Skin and the unlisted type 0 cost nothing.
    LevelProperty::SetPriceScaleProvider([](int level) { return level == 2 ? 2.0f : 1.0f; });
    EXPECT_DOUBLE_EQ(row.GetCost(MoneyType::Coin), 3000);
    EXPECT_DOUBLE_EQ(row.GetCost(MoneyType::Diamond), 300);
    EXPECT_DOUBLE_EQ(row.GetCost(MoneyType::Skin), 0);
    EXPECT_DOUBLE_EQ(row.GetCost(static_cast<MoneyType>(0)), 0);
    // The provider outlives this test's row, so leaving it set would scale prices in later tests.
    // The checks above are EXPECT, which carry on after a failure and so still reach this line.
    LevelProperty::SetPriceScaleProvider(nullptr);
}

TEST(LevelProperty, IconComesFromTheResourceLookupOfItsLevel)
{
    LevelProperty row;
    row.level = 7;
    EXPECT_EQ(row.GetIcon(), "") << "no lookup yet: a plain picture";
    LevelProperty::SetIconProvider([](int level) { return "car_" + std::to_string(level); });
    EXPECT_EQ(row.GetIcon(), "car_7");
    LevelProperty::SetIconProvider(nullptr);
}

TEST(DataTables, DuplicateIdsAreReportedWithTableAndIdAndTheFirstRowWins)
{
    std::vector<std::string> errors;
    // Both rows claim level 1 but differ in name, which shows which of them the lookup returns.
    auto levels = LevelData::FromJson(json::parse(R"({"_LevelProperties":[
        {"level":1,"name":"a","buyCost1":1,"buyCost2":0,"unlockLevel":1,"perEarn":1,"upgradeReward":0,"recyclePrice":0,"effectiveRate":1,"duration":1},
        {"level":1,"name":"b","buyCost1":2,"buyCost2":0,"unlockLevel":1,"perEarn":2,"upgradeReward":0,"recyclePrice":0,"effectiveRate":1,"duration":1}]})"),
        errors);
    EXPECT_EQ(levels.GetLevelProperty(1)->name, "a");
    EXPECT_TRUE(Mentions(errors, "LevelData", "duplicate level 1"));

    auto tasks = TaskData::FromJson(json::parse(R"({"_TaskProperties":[
        {"id":1001,"taskType":1,"achieveType":3,"achieveValue":5,"awardsType":2,"awardsValue":100,"desc":"x"},
        {"id":1001,"taskType":1,"achieveType":7,"achieveValue":9,"awardsType":2,"awardsValue":100,"desc":"y"}]})"),
        errors);
    EXPECT_EQ(tasks.GetTaskProperty(1001)->desc, "x");
    EXPECT_TRUE(Mentions(errors, "TaskData", "duplicate id 1001"));

    // Rows passed straight to the constructor get the same duplicate check as parsed ones. The
    // error list is an optional pointer here, and other tests leave it out.
    AwardsData awards({AwardsProperty{4001, "a", 1, 5, 1, 0}, AwardsProperty{4001, "b", 2, 6, 1, 0}}, &errors);
    EXPECT_EQ(awards.GetAwardsProperty(4001)->name, "a");
    EXPECT_TRUE(Mentions(errors, "AwardsData", "duplicate id 4001"));

    WorkData work({WorkProperty{2001, "a", 1, 5, 5}, WorkProperty{2001, "b", 1, 6, 10}}, &errors);
    EXPECT_EQ(work.GetProperty(2001)->name, "a");
    EXPECT_TRUE(Mentions(errors, "WorkData", "duplicate id 2001"));

    // The assistants have different ids but share skill 5001, so the clash is in the
    // skill-to-owner lookup. The first assistant listed stays the owner.
    AssistantData assistants({AssistantProperty{1, "Lily", 1, 3, 5001, "1"}, AssistantProperty{2, "Mia", 1, 7, 5001, "2"}},
        {AssistantSkill{5001, 5, 60, "d"}}, {}, &errors);
    EXPECT_EQ(assistants.GetSkillOwner(5001)->id, 1);
    EXPECT_TRUE(Mentions(errors, "AssistantData", "duplicate skill 5001"));

    LanguageData language({LanguageProperty{"Taxi", "出租车", "Taxi"}, LanguageProperty{"Taxi", "的士", "Cab"}}, &errors);
    EXPECT_EQ(language.GetText("Taxi", LanguageCode::Chinese), "出租车");
    EXPECT_TRUE(Mentions(errors, "LanguageData", "duplicate key \"Taxi\""));

    // A separate list keeps the earlier tables' messages out. Besides the repeated day, the
    // table's size is reported too, here as "2 rows".
    std::vector<std::string> checkinErrors;
    CheckinData::FromJson(json::parse(R"({"_CheckinProperties":[{"day":1,"awardsType":2,"awardsValue":5},{"day":1,"awardsType":2,"awardsValue":5}]})"),
        checkinErrors);
    EXPECT_TRUE(Mentions(checkinErrors, "CheckinData", "duplicate day 1"));
    EXPECT_TRUE(Mentions(checkinErrors, "CheckinData", "2 rows"));
}

TEST(DataTables, BrokenAssetsGiveErrorsNotCrashes)
{
    std::vector<std::string> errors;
    // Three kinds of wrong shape: an array as the root, an object where the row array belongs, and
    // a null document. The count of 3 after three calls means one message for each, with no
    // follow-up errors for rows that could not be read.
    EXPECT_TRUE(LevelData::FromJson(json::parse("[1,2]"), errors).LevelProperties().empty());
    EXPECT_TRUE(AwardsData::FromJson(json::parse(R"({"_AwardsProperties":{}})"), errors).AwardsProperties().empty());
    EXPECT_TRUE(TaskData::FromJson(json(), errors).TaskProperties().empty());
    EXPECT_EQ(errors.size(), 3u);

    errors.clear();
    // The number 7 is dropped, while the second row is kept with its bad fields reported. Messages
    // use the position in the JSON array, so the surviving row is _WorkProperties[1] in the errors
    // but index 0 in the table. Its id of 3000000000 is above the int limit of 2147483647.
    auto work = WorkData::FromJson(json::parse(R"({"_WorkProperties":[7, {"id":3000000000,"name":"a","awardsType":1,"awardsValue":2.5,"duration":5}]})"),
        errors);
    ASSERT_EQ(work.WorkProperties().size(), 1u);  // the number row is skipped
    EXPECT_EQ(work.WorkProperties()[0].id, 0);    // out of range: kept at its initial value
    EXPECT_TRUE(Mentions(errors, "_WorkProperties[0]", "not an object"));
    EXPECT_TRUE(Mentions(errors, "_WorkProperties[1]", "id is out of range"));
    EXPECT_TRUE(Mentions(errors, "_WorkProperties[1]", "awardsValue is not a whole number"));

    errors.clear();
    AssistantData::FromJson(json::parse(R"({"properties":[{"id":1}],"skills":[],"rewards":[]})"), errors);
    EXPECT_TRUE(Mentions(errors, "properties[0]", "missing name"));
}

// Weighted draws, the same for gift boxes and the lucky wheel.
template <class Table>
class WeightedDraw : public ::testing::Test {
protected:
    using Row = std::decay_t<decltype(std::declval<Table>().GetPropertyForRoll(0.0f))>;

    // Builds a table whose ids count from 1 in the order of the weights, so an expected id names a
    // position. Other fields keep their defaults.
    static Table Make(std::vector<int> weights)
    {
        // Row is a pointer to a const row, so the pointer is stripped first and then the const,
        // leaving a type that can be filled in.
        std::vector<std::remove_const_t<std::remove_pointer_t<Row>>> rows;
        int id = 1;
        for (int w : weights) {
            rows.emplace_back();
            rows.back().id = id++;
            rows.back().probability = w;
        }
        return Table(std::move(rows));
    }
};

using WeightedTables = ::testing::Types<AwardsData, LotteryData>;
TYPED_TEST_SUITE(WeightedDraw, WeightedTables);

TYPED_TEST(WeightedDraw, RollsPickTheFirstRowAboveAndFallBackToTheFirstRow)
{
    // The running sums are 1, 1 and 4, and the first row whose sum is strictly above the roll
    // wins. A roll of 0.999 picks row 1, while 1.0 is not below 1 and passes both row 1 and the
    // weightless row 2 to reach row 3. At 4.0 no sum is above the roll, so row 1 is returned.
    auto table = TestFixture::Make({1, 0, 3});
    EXPECT_FLOAT_EQ(table.TotalProbability(), 4.0f);
    const struct {
        float roll;
        int id;
    } cases[] = {{0.0f, 1}, {0.5f, 1}, {0.999f, 1}, {1.0f, 3}, {2.5f, 3}, {3.999f, 3}, {4.0f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(table.GetPropertyForRoll(c.roll)->id, c.id) << "roll " << c.roll;

    // The draw is asked for [0, total]; its top end falls back to the first row.
    float askedLo = -1, askedHi = -1;
    // Stands in for the random source, recording the range it is asked for and returning the upper
    // end.
    auto top = [&](float lo, float hi) {
        askedLo = lo;
        askedHi = hi;
        return hi;
    };
    EXPECT_EQ(table.GetRandomProperty(top)->id, 1);
    EXPECT_EQ(askedLo, 0.0f);
    EXPECT_EQ(askedHi, 4.0f);

    // A fixed seed makes the run repeatable. Row 3 is expected about 1000 × 3/4 = 750 times, and
    // the bounds leave 100 on either side, roughly seven standard deviations.
    GameRandom::Seed(11);
    int third = 0;
    for (int i = 0; i < 1000; ++i) {
        int id = table.GetRandomProperty()->id;
        ASSERT_NE(id, 2) << "a weight-0 row was drawn";
        third += id == 3;
    }
    EXPECT_GT(third, 650);  // weight 3 of 4
    EXPECT_LT(third, 850);
}

TYPED_TEST(WeightedDraw, AllZeroWeightsGiveTheFirstRowAndAnEmptyTableNone)
{
    // With a total of 0 no running sum can exceed a roll of 0, so the first-row fallback applies.
    // An empty table has no row to fall back to and returns null.
    auto zero = TestFixture::Make({0, 0, 0});
    EXPECT_FLOAT_EQ(zero.TotalProbability(), 0.0f);
    EXPECT_EQ(zero.GetPropertyForRoll(0.0f)->id, 1);
    EXPECT_EQ(zero.GetRandomProperty([](float lo, float) { return lo; })->id, 1);

    auto empty = TestFixture::Make({});
    EXPECT_EQ(empty.GetRandomProperty([](float lo, float) { return lo; }), nullptr);
}

TEST(DataTables, SlotAndIndexDigitsAndScaledRewards)
{
    // Ids number their slots from one and the index counts from zero, so 1003 gives 2 and 2001
    // gives 0. The extra parentheses keep the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ((LotteryProperty{1003, "", 1, 0, 0, 0}.GetIndex()), 2);
    EXPECT_EQ((WorkProperty{2001, "", 1, 0, 5}.Index()), 0);
    // 125000 × 4.9M does not fit 32 bits.
    EXPECT_EQ((LotteryProperty{3006, "", 1, 125000, 1, 0}.GetReward(4900000)), 612500000000LL);
    EXPECT_EQ((WorkProperty{2006, "", 1, 200000, 480}.GetAward(4900000)), 980000000000LL);
}

TEST(TaskData, SortIndexOrdersCollectableThenUnfinishedThenReceived)
{
    // The target is 10. The expected values are the 7 that ends the id plus 10 when the target is
    // met, 100 when it is not, and 1000 once received, so an ascending sort puts collectable tasks
    // first. Progress of 25 counts the same as 10, and the received flag outweighs progress, as
    // the last case shows with 0.
    TaskProperty task{1007, 1, 3, 10, 2, 100, ""};
    const struct {
        bool received;
        int current;
        int expected;
    } cases[] = {{false, 10, 17}, {false, 25, 17}, {false, 9, 107}, {true, 10, 1007}, {true, 0, 1007}};
    for (const auto& c : cases)
        EXPECT_EQ(task.SortIndex(c.received, c.current), c.expected) << c.received << " " << c.current;
}

TEST(TaskData, DailyAndAchievementListsAreNewListsOfTheSameRows)
{
    TaskData tasks({TaskProperty{1001, 1, 1, 1, 2, 1, "a"}, TaskProperty{2001, 2, 1, 3, 2, 1, "b"},
        TaskProperty{1002, 1, 3, 10, 2, 1, "c"}});
    // The vectors are separate but compare equal because they hold pointers to the same rows
    // inside the table, so they must not outlive it. Daily rows keep their table order although an
    // achievement sits between them.
    auto first = tasks.DailyProperties();
    auto second = tasks.DailyProperties();
    EXPECT_NE(first.data(), second.data());
    EXPECT_EQ(first, second);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->id, 1001);
    EXPECT_EQ(first[1]->id, 1002);
    ASSERT_EQ(tasks.AchieveProperties().size(), 1u);
    EXPECT_EQ(tasks.AchieveProperties()[0]->id, 2001);
    EXPECT_EQ(tasks.GetTaskProperty(1999), nullptr);
}

TEST(AssistantData, LookupsAndRewardLists)
{
    AssistantData data({AssistantProperty{1, "Lily", 1, 3, 5001, "1"}, AssistantProperty{3, "Zoe", 3, 1, 5003, "3"}},
        {AssistantSkill{5001, 3, 100, "a"}, AssistantSkill{5003, 5, 60, "b"}},
        {AssistantReward{6001, 1, 5, 2, 500, ""}, AssistantReward{6002, 3, 5, 2, 100, ""},
            AssistantReward{6003, 1, 15, 3, 0, "1_summer"}});
    // The second field of a reward is the assistant's id, so 6002 is left out and the order of the
    // others stays. An id without rewards gives an empty list.
    auto rewards = data.GetRewardList(1);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]->id, 6001);
    EXPECT_EQ(rewards[1]->skin, "1_summer");
    EXPECT_TRUE(data.GetRewardList(7).empty());
    EXPECT_EQ(data.GetSkillOwner(5003)->name, "Zoe");
    EXPECT_EQ(data.GetSkillOwner(5999), nullptr);
    EXPECT_EQ(data.GetSkill(5001)->effect, 3);
    EXPECT_EQ(data.GetReward(6002)->assistant, 3);
    EXPECT_EQ(data.GetProperty(2), nullptr);
}

TEST(CheckinData, RowsByIndexFromZero)
{
    CheckinData data({CheckinProperty{1, 2, 500}, CheckinProperty{2, 2, 800}});
    // The argument is a position and not a day, so index 0 is day 1. Indexes on either side of the
    // rows give null.
    EXPECT_EQ(data.GetCheckinProperty(0)->awardsValue, 500);
    EXPECT_EQ(data.GetCheckinProperty(1)->day, 2);
    EXPECT_EQ(data.GetCheckinProperty(2), nullptr);
    EXPECT_EQ(data.GetCheckinProperty(-1), nullptr);
}
