#include "server/rules/RulesFixture.h"

#include "server/api/ApiCode.h"
#include "server/db/Database.h"

#include <gmock/gmock.h>

namespace parkfuse::server::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

constexpr int kOk = 0;
constexpr int kRefused = static_cast<int>(ApiCode::EarningRefused);
constexpr int64_t kDay = 86400;

// The multiplier of a player level, as the game reads it: the first pair whose key reaches it.
double ScaleAt(const std::vector<GameTables::Scale>& scales, int level)
{
    for (const auto& pair : scales) {
        if (pair.key >= level) {
            return pair.value;
        }
    }
    return 1;
}

std::string Id(int id)
{
    return std::to_string(id);
}

// A reward and the video that doubles it.
std::vector<Gain> Doubled(int64_t after, const std::string& source, double amount)
{
    return {{after, source, amount}, {3, source + "_Double", amount}};
}

void Append(std::vector<Gain>& to, const std::vector<Gain>& gains)
{
    to.insert(to.end(), gains.begin(), gains.end());
}

// One day of an honest player at level `level`: the day's sign-in (row `day` of the cycle),
// the daily missions, ten wheel spins and one bought, a work shift, a gift box, spends.
std::vector<Gain> HonestDay(int day, int level)
{
    const GameTables& tables = TestTables();
    std::vector<Gain> gains = {{60, RulesFixture::SignSource(day), RulesFixture::SignReward(day)}};
    for (const auto& task : tables.tasks) {
        if (task.taskType == 1 && task.type == GameTables::kDiamond) {
            Append(gains, Doubled(20, "Add_Mission_" + Id(task.id), task.value));
        }
    }
    const auto& prize = tables.lottery.front();
    const double prizeAmount = std::floor(prize.value * ScaleAt(tables.lotteryScale, level));
    for (int spin = 0; spin < tables.totalLuckyTimes; ++spin) {
        Append(gains, Doubled(5, "Add_Lottery_" + Id(prize.id), prizeAmount));
    }
    gains.push_back({5, "Cost_Lottery", -1000});
    gains.push_back({5, "Add_Lottery_" + Id(prize.id), prizeAmount});
    const auto& shift = tables.shifts.front();
    Append(gains, Doubled(shift.minutes * 60 + 1, "Add_Work_" + Id(shift.id),
        std::floor(shift.value * ScaleAt(tables.workScale, level))));
    Append(gains, Doubled(tables.firstBoxInterval, RulesFixture::BoxSource(GameTables::kDiamond),
        RulesFixture::Box(GameTables::kDiamond).value));
    gains.push_back({2, "Cost_Speedup", -2000});
    gains.push_back({2, "Cost_Car_3", -150.5});
    return gains;
}

class EarningRulesTest : public RulesFixture {};

// Three days of everything the game pays in diamonds, the way the game pays it: no hold.
TEST_P(EarningRulesTest, AnHonestPlayerIsNeverHeld)
{
    const GameTables& tables = TestTables();
    const std::string user = NewAccount();
    std::vector<Gain> gains;
    int level = 1;
    for (int next = 2; next <= 6; ++next) {
        if (LevelReward(next) > 0) {
            Append(gains, Doubled(30, "Add_Upgrade_" + Id(next), LevelReward(next)));
        }
        level = next;
    }
    Append(gains, Doubled(5, TaskSource(2), Task(2).value));
    Append(gains, Doubled(5, "Assistant_Reward_" + Id(AssistantReward().id), AssistantReward().value));
    for (int day = 0; day < 3; ++day) {
        Append(gains, HonestDay(day, level));
        // The next day's start, a little earlier in the day than this one's.
        gains.push_back({kDay - 3600, "Cost_Car_2", -150});
    }
    // Boxes that piled up on the board, opened one after another.
    gains.push_back({tables.boxInterval * 3, BoxSource(GameTables::kDiamond), Box(GameTables::kDiamond).value});
    gains.push_back({1, BoxSource(GameTables::kDiamond), Box(GameTables::kDiamond).value});
    gains.push_back({1, BoxSource(GameTables::kDiamond), Box(GameTables::kDiamond).value});

    const auto codes = Send(user, gains);
    EXPECT_EQ(codes, std::vector<int>(gains.size(), kOk));
    EXPECT_EQ(StateOf(user), HoldStore::State::None);
    EXPECT_TRUE(RulesBroken(user).empty()) << RulesBroken(user).front();
    EXPECT_EQ(LedgerRows(user), static_cast<int64_t>(gains.size()));
}

// What a script holding the application key can send but the game could not have paid. Each
// is answered as the contract says, and holds the account with the rule it broke.
TEST_P(EarningRulesTest, EveryCheatHoldsTheAccountWithTheRuleItBroke)
{
    const GameTables& tables = TestTables();
    const auto& diamondBox = Box(GameTables::kDiamond);
    const std::string box = BoxSource(GameTables::kDiamond);
    const auto& shift = tables.shifts.front();
    const auto& prize = tables.lottery.front();
    const std::string assistant = "Assistant_Reward_" + Id(AssistantReward().id);
    std::vector<Gain> wheel;
    for (int spin = 0; spin <= 2 * tables.totalLuckyTimes; ++spin) {
        wheel.push_back({2, "Add_Lottery_" + Id(prize.id), prize.value});
    }
    struct Case {
        const char* name;
        std::vector<Gain> gains;
        const char* rule;
    };
    const std::vector<Case> cases = {
        {"a level-up reward twice", {{1, "Add_Upgrade_2", LevelReward(2)}, {5, "Add_Upgrade_2", LevelReward(2)}},
            "level-up twice"},
        {"a level skipped", {{1, "Add_Upgrade_2", LevelReward(2)}, {5, "Add_Upgrade_4", LevelReward(4)}},
            "level skipped"},
        {"a level-up of a level the table lacks", {{1, "Add_Upgrade_" + Id(tables.maxLevel + 1), 100}},
            "unknown source"},
        {"a level-up above its reward", {{1, "Add_Upgrade_2", LevelReward(2) * 10}}, "above the table amount"},
        {"a sign-in twice a day", {{1, SignSource(0), SignReward(0)}, {5, SignSource(1), SignReward(1)}},
            "sign-in twice a day"},
        {"the best sign-in day first", {{1, SignSource(6), SignReward(6)}}, "sign-in out of order"},
        {"a sign-in doubled", {{1, SignSource(0), SignReward(0)}, {3, SignSource(0) + "_Double", SignReward(0)}},
            "unknown source"},
        {"an unknown source", {{1, "Add_Jackpot", 5000}}, "unknown source"},
        {"a malformed id", {{1, "Add_Box_04004", diamondBox.value}}, "unknown source"},
        {"a box every second", {{tables.firstBoxInterval, box, diamondBox.value}, {1, box, diamondBox.value},
            {1, box, diamondBox.value}}, "boxes too fast"},
        {"a box of coins as diamonds", {{tables.firstBoxInterval, BoxSource(1), Box(1).value}}, "not a diamond reward"},
        {"free coins as diamonds", {{1, "Free_Coins", 1000}}, "not a diamond reward"},
        {"a double of nothing", {{1, box + "_Double", diamondBox.value}}, "double without its reward"},
        {"a box doubled twice", {{tables.firstBoxInterval, box, diamondBox.value}, {1, box + "_Double", diamondBox.value},
            {1, box + "_Double", diamondBox.value}}, "double without its reward"},
        {"a daily mission twice a day", {{1, TaskSource(1), Task(1).value}, {30, TaskSource(1), Task(1).value}},
            "mission twice a day"},
        {"an achievement twice", {{1, TaskSource(2), Task(2).value}, {2 * kDay, TaskSource(2), Task(2).value}},
            "achievement twice"},
        {"an assistant reward twice", {{1, assistant, AssistantReward().value}, {kDay, assistant, AssistantReward().value}},
            "assistant reward twice"},
        {"a work shift before its end", {{60, "Add_Work_" + Id(shift.id), shift.value}}, "work faster than its shifts"},
        {"a work reward of a higher level", {{shift.minutes * 60 + 1, "Add_Work_" + Id(shift.id),
            shift.value * ScaleAt(tables.workScale, 10)}}, "above the table amount"},
        {"more wheel prizes than spins", wheel, "wheel prizes beyond the spins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string user = NewAccount();
        EXPECT_EQ(Send(user, c.gains), std::vector<int>(c.gains.size(), kOk)) << "answered as the contract says";
        EXPECT_EQ(StateOf(user), HoldStore::State::Held);
        EXPECT_THAT(RulesBroken(user), Contains(c.rule));
        EXPECT_EQ(LedgerRows(user), static_cast<int64_t>(c.gains.size())) << "every change applied";
    }
}

// The evidence an operator reads: the rule, how often, what was claimed against what the
// rule allowed, when first and last.
TEST_P(EarningRulesTest, TheEvidenceCountsAmountsAndTimes)
{
    const std::string user = NewAccount();
    const int64_t start = mNow;
    const double reward = LevelReward(2);
    Send(user, {{1, "Add_Upgrade_2", reward}, {10, "Add_Upgrade_2", reward}, {20, "Add_Upgrade_2", reward * 3}});
    const auto evidence = Evidence(user);
    ASSERT_EQ(evidence.size(), 2u);
    EXPECT_EQ(evidence[0].rule, "level-up twice");
    EXPECT_EQ(evidence[0].source, "Add_Upgrade_2");
    EXPECT_EQ(evidence[0].count, 2);
    EXPECT_EQ(evidence[0].claimed, static_cast<int64_t>(reward * 4 * 1000));
    EXPECT_EQ(evidence[0].firstAt, start + 11);
    EXPECT_EQ(evidence[0].lastAt, start + 31);
    EXPECT_EQ(evidence[1].rule, "above the table amount");
    EXPECT_EQ(evidence[1].count, 1);
    EXPECT_EQ(evidence[1].claimed, static_cast<int64_t>(reward * 3 * 1000));
    EXPECT_EQ(evidence[1].allowed, static_cast<int64_t>(reward * 1000));
    const auto hold = HoldStore(*mDatabase).Find(user);
    ASSERT_TRUE(hold);
    EXPECT_EQ(hold->breaks, 2) << "two changes broke rules";
    EXPECT_EQ(hold->heldAt, start + 31);
}

// "refuse" answers a broken rule with its own code and changes nothing; honest gains still pass.
TEST_P(EarningRulesTest, RefusedChangesLeaveNothingBehind)
{
    SetRules(RuleSettings::Action::Refuse);
    const std::string user = NewAccount();
    const double reward = LevelReward(2);
    EXPECT_THAT(Send(user, {{1, "Add_Upgrade_2", reward}, {5, "Add_Upgrade_2", reward}, {5, "Add_Upgrade_4", 1},
                    {5, "Add_Jackpot", 10}, {5, "Add_Upgrade_3", LevelReward(3)}}),
        ElementsAre(kOk, kRefused, kRefused, kRefused, kOk));
    EXPECT_DOUBLE_EQ(Balance(user, "gems"), reward + LevelReward(3));
    EXPECT_EQ(LedgerRows(user), 2);
    EXPECT_EQ(StateOf(user), HoldStore::State::None);
    EXPECT_TRUE(Evidence(user).empty());
}

// Off, nothing is judged; on again, the rules learn what happened meanwhile from the ledger
// without judging it, and go on from there.
TEST_P(EarningRulesTest, RulesSwitchedOffJudgeNothingAndLearnTheGapWhenOn)
{
    SetRules(RuleSettings::Action::Hold, false);
    const std::string user = NewAccount();
    std::vector<Gain> gains = {{1, "Add_Jackpot", 10}};
    for (int level = 2; level <= 5; ++level) {
        gains.push_back({5, "Add_Upgrade_" + Id(level), LevelReward(level)});
    }
    EXPECT_EQ(Send(user, gains), std::vector<int>(gains.size(), kOk));
    EXPECT_EQ(StateOf(user), HoldStore::State::None);

    SetRules(RuleSettings::Action::Hold, true);
    EXPECT_EQ(Send(user, {5, "Add_Upgrade_6", LevelReward(6)}), kOk);
    EXPECT_EQ(StateOf(user), HoldStore::State::None) << "level 6 follows the levels learnt";
    EXPECT_EQ(Send(user, {5, "Add_Upgrade_5", LevelReward(5)}), kOk);
    EXPECT_EQ(StateOf(user), HoldStore::State::Held);
    EXPECT_THAT(RulesBroken(user), ElementsAre("level-up twice"));
}

// A resend of the same signed change is refused as a replay and judged once.
TEST_P(EarningRulesTest, AReplayedChangeIsJudgedOnce)
{
    const std::string user = NewAccount();
    ASSERT_EQ(Send(user, {1, "Add_Upgrade_2", LevelReward(2)}), kOk);
    ++mNow;
    const std::string target = Query("/api/extApi/sign/user/data/change",
        {{"dataKey", "gems"}, {"value", "1"}, {"source", "Add_Upgrade_2"}, {"type", "increase"}}, user, {}, mNow);
    EXPECT_EQ(GetRaw(target).value("code", -1), kOk);
    EXPECT_EQ(GetRaw(target).value("code", -1), static_cast<int>(ApiCode::Replayed));
    const auto evidence = Evidence(user);
    ASSERT_EQ(evidence.size(), 1u);
    EXPECT_EQ(evidence[0].count, 1);
    EXPECT_EQ(HoldStore(*mDatabase).Find(user)->breaks, 1);
}

// A change resent with its idempotency key, stamped afresh (a new signature), is already
// applied and judged once.
TEST_P(EarningRulesTest, AResendWithItsKeyIsJudgedOnceHoweverItIsStamped)
{
    const std::string user = NewAccount();
    ASSERT_EQ(Send(user, {1, "Add_Upgrade_2", LevelReward(2)}), kOk);
    const net::QueryParams twice = {{"dataKey", "gems"}, {"value", "1"}, {"source", "Add_Upgrade_2"},
        {"type", "increase"}, {"idempotencyKey", "0123456789abcdef0123456789abcdef-2"}};
    ++mNow;
    EXPECT_EQ(GetRaw(Query("/api/extApi/sign/user/data/change", twice, user, {}, mNow)).value("code", -1), kOk);
    mNow += 40;
    EXPECT_EQ(GetRaw(Query("/api/extApi/sign/user/data/change", twice, user, {}, mNow)).value("code", -1),
        static_cast<int>(ApiCode::Replayed));
    ASSERT_EQ(Evidence(user).size(), 1u);
    EXPECT_EQ(Evidence(user)[0].count, 1);
    EXPECT_EQ(LedgerRows(user), 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, EarningRulesTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
