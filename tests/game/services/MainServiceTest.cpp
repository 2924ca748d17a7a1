/*
 * Checks the reward scales, the lottery's daily allowance and the timed work shifts. Scales are
 * computed on load and again when a level notice arrives, spins are counted against the day on
 * which the run started, and a shift is kept in the store as an id with its start time. Each test
 * moves the clock, or starts again on the same store, to show which state is carried over and
 * which is renewed.
 */
#include "ProgressionRun.h"

#include "game/data/GameConfig.h"
#include "game/foundation/NoticeEvent.h"
#include "game/persistence/LocalCache.h"

using namespace Vornhal;

namespace {

class MainServiceTest : public progression_testing::ProgressionRun {
protected:
    static constexpr const char* DAY1 = "2026-12-24T10:00:00";
};

} // namespace

TEST_F(MainServiceTest, ScalesFollowTheLevelWithTheLotteryFallingBackToTheWorkScale)
{
    Start(DAY1);
    // Each pair is a highest level and its scale. The first key not below the level decides: level
    // 11 passes 10 and stops at 12, giving 20.
    GameConfig::Instance().WorkRewardScale = {{10, 1}, {12, 20}, {15, 30}};
    GameConfig::Instance().LotteryRewardScale = {{10, 2}, {12, 10}};
    struct Case {
        int level, work, lucky;
    };
    // At level 13 the lottery has no key left and takes the work scale, 30. At 16 the work table
    // has run out too, so both are 1.
    const Case cases[] = {
        {1, 1, 2},   {10, 1, 2},  {11, 20, 10}, {12, 20, 10}, // up to each key, inclusive
        {13, 30, 30}, {15, 30, 30},                           // above every lottery key: the work scale
        {16, 1, 1},  {400, 1, 1},                             // above every key: 1
    };
    for (const auto& c : cases) {
        Player().SetLevel(c.level);
        // The services recompute on this notice, so it has to follow SetLevel before the scales
        // are read.
        NotificationCenter::Instance()->Emit(NoticeEvent::LevelUpdate);
        EXPECT_EQ(Main().WorkScale(), c.work) << "level " << c.level;
        EXPECT_EQ(Main().LuckyScale(), c.lucky) << "level " << c.level;
    }
    // Load computes them once by itself.
    Player().SetLevel(11);
    // The last case left the scale at 1 and no level notice is emitted here, so the 20 comes from
    // loading.
    Start(DAY1);
    EXPECT_EQ(Main().WorkScale(), 20);
}

TEST_F(MainServiceTest, FreeAndVideoSpinsUseTheDailyAllowanceAndDiamondSpinsDoNot)
{
    Start(DAY1);
    GameConfig::Instance().FreeLuckyTimes = 2;
    GameConfig::Instance().TotalLuckyTimes = 10;
    Listen({NoticeEvent::UpdateRedTag});
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(Main().StartLottery(LotteryType::Free), nullptr);
    // The 2 free and 8 video spins use up the total of 10. HasFreeLuckyTimes stays true after the
    // free ones are gone, so it speaks of the whole daily allowance.
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(Main().HasFreeLuckyTimes());
        ASSERT_NE(Main().StartLottery(LotteryType::Video), nullptr);
    }
    EXPECT_FALSE(Main().HasFreeLuckyTimes());
    const auto redTags = PayloadsOf(NoticeEvent::UpdateRedTag);
    ASSERT_EQ(redTags.size(), 10u);
    EXPECT_EQ(*FirstOf<RedTagID>(redTags[9]), RedTagID::Lucky);

    const LotteryProperty* prize = Main().StartLottery(LotteryType::Pay);
    ASSERT_NE(prize, nullptr);
    // The draw may land on either prize, so both are accepted.
    EXPECT_TRUE(prize->id == 3001 || prize->id == 3002);
    // The diamond spin leaves the allowance untouched but counts for the missions, hence 10 here
    // and 11 there.
    EXPECT_EQ(Main().LuckyTimes(), 10);
    EXPECT_EQ(PayloadsOf(NoticeEvent::UpdateRedTag).size(), 10u) << "a diamond spin shows no red tag";
    EXPECT_EQ(Missions().GetDailyValue(DailyType::StickTimes), 11) << "every spin counts for the missions";
    EXPECT_EQ(LocalCache::GetInt(LocalCache::LuckyTimes, -1), 10);
}

TEST_F(MainServiceTest, SpinsAreRenewedOnlyByTheFirstStartOfANewDay)
{
    Start(DAY1);
    for (int i = 0; i < 10; ++i)
        Main().StartLottery(LotteryType::Video);
    Start("2026-12-24T23:59:00");
    EXPECT_EQ(Main().LuckyTimes(), 10) << "same day";
    // Moves the clock within the same run. The day is compared at start, so passing midnight
    // renews nothing by itself.
    ClockAt("2026-12-25T00:30:00");
    EXPECT_EQ(Main().LuckyTimes(), 10) << "a run that goes past midnight keeps the old day";
    Start("2026-12-25T00:31:00");
    EXPECT_EQ(Main().LuckyTimes(), 0);
    // The renewed count is written back as well; -1 would mean that the key is missing.
    EXPECT_EQ(LocalCache::GetInt(LocalCache::LuckyTimes, -1), 0);
}

TEST_F(MainServiceTest, AFiveMinuteShiftIsDoneStrictlyAfterFiveMinutesAndSurvivesARestart)
{
    Start(DAY1);
    EXPECT_FALSE(Main().IsWorking());
    EXPECT_FALSE(Main().HasWorkReward());
    Listen({NoticeEvent::OpenWork});
    Main().DoWork(2001);
    const auto opened = PayloadsOf(NoticeEvent::OpenWork);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(*FirstOf<std::int32_t>(opened[0]), 0) << "the shift's index";
    EXPECT_TRUE(Main().IsWorking());

    ClockAt("2026-12-24T10:04:59");
    // The new run has just the stored start text to go by, and the 300 seconds below are worked
    // out from it.
    Start("2026-12-24T10:05:00"); // closed and opened again meanwhile
    EXPECT_TRUE(Main().IsWorking());
    EXPECT_EQ(Main().CurrentWork().record, "2026-12-24 10:00:00");
    EXPECT_EQ(Main().WorkElapsedSeconds(), 300.0);
    EXPECT_FALSE(Main().HasWorkReward()) << "exactly the duration is not yet more than it";
    // With 301 seconds the elapsed time is greater than the duration, which the comparison
    // requires.
    ClockAt("2026-12-24T10:05:01");
    EXPECT_TRUE(Main().HasWorkReward());
}

TEST_F(MainServiceTest, CollectingAShiftPaysItsScaledAwardAndKeepsTheStartText)
{
    Start(DAY1);
    Player().SetLevel(11); // work scale 20 with the shipped pairs
    NotificationCenter::Instance()->Emit(NoticeEvent::LevelUpdate);
    const double coins = Wallet().Coins();
    Main().DoWork(2001);
    ClockAdvance(301);
    Listen({NoticeEvent::CloseWork});
    Main().RewardWork();
    // 7000 coins times the scale of 20 makes 140000.
    EXPECT_EQ(Wallet().Coins(), coins + 7000 * 20);
    EXPECT_EQ(LastRewardSource(), "Add_Work_2001") << "the reward dialog at once";
    const auto closed = PayloadsOf(NoticeEvent::CloseWork);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(*FirstOf<std::int32_t>(closed[0]), 0);
    EXPECT_FALSE(Main().IsWorking());
    // The id of -1 marks that no shift is running. The start text stays behind, so code must judge
    // by the id and not by the text.
    EXPECT_EQ(LocalCache::GetString(LocalCache::WorkRecord, ""), R"({"id":-1,"record":"2026-12-24 10:00:00"})");

    // A diamond shift on the next start.
    Start("2026-12-24T11:00:00");
    EXPECT_EQ(Main().CurrentWork().record, "2026-12-24 10:00:00");
    const double diamonds = Wallet().Diamonds();
    Main().DoWork(2002);
    ASSERT_NE(Main().CurrentWorkProperty(), nullptr);
    EXPECT_EQ(Main().CurrentWorkProperty()->Index(), 1);
    // One second over the 15 minutes, as a shift is not done at its exact duration.
    ClockAdvance(15 * 60 + 1);
    Main().RewardWork();
    // The level survives the restart and the scale is computed again on load, so 30 diamonds
    // become 600.
    EXPECT_EQ(Wallet().Diamonds(), diamonds + 30 * 20);
}

TEST_F(MainServiceTest, AStoredShiftTheTableLacksEndsUnpaidAndABrokenRecordReadsAsNoShift)
{
    Start(DAY1);
    // Written between two starts: the first gives the test a store to write to, the second loads
    // the altered record.
    LocalCache::SetString(LocalCache::WorkRecord, R"({"id":2999,"record":"2026-12-24 09:00:00"})");
    Start(DAY1);
    // IsWorking goes by the stored id, without needing a table entry for it. RewardWork must still
    // end such a shift, or the player could never begin another.
    EXPECT_TRUE(Main().IsWorking());
    EXPECT_FALSE(Main().HasWorkReward()) << "no duration to have passed";
    const double coins = Wallet().Coins();
    Main().RewardWork();
    EXPECT_FALSE(Main().IsWorking());
    EXPECT_EQ(Wallet().Coins(), coins);

    LocalCache::SetString(LocalCache::WorkRecord, "not json");
    Start(DAY1);
    EXPECT_FALSE(Main().IsWorking());
    // Text that cannot be parsed gives an empty record, and loading goes on as if no shift had
    // been stored.
    EXPECT_EQ(Main().CurrentWork().record, "");
}
