/*
 * Tests sign-ins, daily counters, achievements and what a new day resets. Each test starts the
 * game at a fixed local time, and starting again with another time replays a load over the same
 * store, which is how days pass here. Counters and collected missions feed the reward checks, and
 * collecting pays the wallet and later opens the reward dialog. Stored text is compared as well,
 * since the next load depends on it.
 */
#include "ProgressionRun.h"

#include "game/data/GameConfig.h"
#include "game/persistence/LocalCache.h"

using namespace Vornhal;

namespace {

class MissionServiceTest : public progression_testing::ProgressionRun {
protected:
    static constexpr const char* DAY1 = "2026-12-24T10:00:00";

    // The id has to be in the table, because the result is used without a null check. The
    // reference points into the configuration's own data.
    const TaskProperty& Task(int id) { return *Config().taskData.GetTaskProperty(id); }
    // Only these missions in the table.
    static std::function<void(ConfigService&)> OnlyTasks(std::vector<TaskProperty> rows)
    {
        // The rows are captured by value, so they are still there when Start calls the function
        // later.
        return [rows](ConfigService& config) { config.taskData = TaskData(rows); };
    }
};

} // namespace

TEST_F(MissionServiceTest, TheSignInCycleClaimsTheNextDayWhateverDaysWereMissed)
{
    Start(DAY1);
    EXPECT_EQ(Missions().SignTimes(), 0);
    EXPECT_FALSE(Missions().mSignedToday);
    EXPECT_EQ(Missions().SignIndex(), 0);

    double diamonds = Wallet().Diamonds();
    Missions().TakeSign();
    EXPECT_EQ(Wallet().Diamonds(), diamonds + 100) << "the first sign-in pays row 0";
    // Half a second of frames gives a reward dialog time to appear, so its absence means
    // something.
    Run(30);
    EXPECT_EQ(LastRewardSource(), "") << "the sign-in shows its own result";
    EXPECT_EQ(Missions().SignIndex(), 1);
    EXPECT_TRUE(Missions().mSignedToday);
    EXPECT_EQ(LocalCache::GetString(LocalCache::LastSign, ""), "2026-12-24 10:00:00");

    // Twelve hours later but on the same date, so the sign-in still counts for today.
    Start("2026-12-24T22:00:00");
    EXPECT_TRUE(Missions().mSignedToday) << "read back from the stored sign-in";
    EXPECT_EQ(Missions().SignTimes(), 1);

    // Day 2 to day 7, with gaps of several days.
    const char* days[] = {"2026-12-25T09:00:00", "2026-12-28T09:00:00", "2026-12-29T09:00:00",
                          "2027-01-03T09:00:00", "2027-01-04T09:00:00", "2027-01-05T09:00:00"};
    // Sign-in i + 2 pays 100 times its number, from 200 up to 700. The gaps between the dates
    // change nothing, because the row follows the count of sign-ins and not the calendar.
    for (int i = 0; i < 6; ++i) {
        Start(days[i]);
        ASSERT_FALSE(Missions().mSignedToday) << days[i];
        diamonds = Wallet().Diamonds();
        Missions().TakeSign();
        EXPECT_EQ(Wallet().Diamonds(), diamonds + 100 * (i + 2)) << "sign-in " << i + 2;
    }
    EXPECT_EQ(Missions().SignTimes(), 7);
    // Seven rows make a cycle, so after seven sign-ins the index is back at 0 while the count goes
    // on to 8.
    EXPECT_EQ(Missions().SignIndex(), 0);

    Start("2027-01-06T09:00:00");
    diamonds = Wallet().Diamonds();
    Missions().TakeSign();
    EXPECT_EQ(Wallet().Diamonds(), diamonds + 100) << "the eighth sign-in pays row 0 again";
    EXPECT_EQ(LocalCache::GetInt(LocalCache::SignTimes, 0), 8);
}

TEST_F(MissionServiceTest, DailyValuesByType)
{
    Start(DAY1);
    EXPECT_EQ(Missions().GetDailyValue(DailyType::LoginTimes), 1) << "before anything else happened";
    const DailyType counted[] = {DailyType::UpgradeTimes, DailyType::MergeTimes,  DailyType::BoxTimes,
                                 DailyType::BuyTimes,     DailyType::RecycleTimes, DailyType::StickTimes,
                                 DailyType::VideoTimes,   DailyType::EarnVideoTimes};
    // Each type is counted a different number of times, from 1 to 8, so a counter stored under the
    // wrong type would show.
    int times = 1;
    for (DailyType type : counted) {
        EXPECT_EQ(Missions().GetDailyValue(type), 0);
        for (int i = 0; i < times; ++i)
            Missions().CountDailyOnce(type);
        EXPECT_EQ(Missions().GetDailyValue(type), times);
        ++times;
    }
    for (int i = 0; i < 5; ++i)
        Missions().CountDailyOnce(DailyType::FiveFortunes);
    // The calls are still stored, as the "5":5 in the record below shows, but reading this type
    // gives 0.
    EXPECT_EQ(Missions().GetDailyValue(DailyType::FiveFortunes), 0) << "nothing makes five fortunes";
    EXPECT_EQ(Missions().GetDailyValue(static_cast<DailyType>(42)), 0);
    // The first argument picks the daily half, where the type number has the merge count of 2.
    EXPECT_EQ(Missions().GetTaskValue(1, static_cast<int>(DailyType::MergeTimes)), 2);

    Start("2026-12-24T11:00:00");
    EXPECT_EQ(Missions().GetDailyValue(DailyType::EarnVideoTimes), 8) << "the counters are stored";
    // The keys are type numbers kept as text and sorted that way, so "10" and "11" come before
    // "2".
    EXPECT_EQ(LocalCache::GetString(LocalCache::TodayRecord, ""), R"({"10":7,"11":8,"2":1,"3":2,"5":5,"6":3,"7":4,"8":5,"9":6})");
}

TEST_F(MissionServiceTest, AFiveFortunesMissionNeverCompletes)
{
    // The row asks for type 5 to reach 1. Twenty counts would be plenty if they were read back.
    Start(DAY1, OnlyTasks({{1005, 1, 5, 1, 2, 50, "Five fortunes"}}));
    for (int i = 0; i < 20; ++i)
        Missions().CountDailyOnce(DailyType::FiveFortunes);
    EXPECT_FALSE(Missions().HasDailyReward());
    EXPECT_FALSE(Missions().HasMissionReward());
}

TEST_F(MissionServiceTest, AchieveTimesTodayCountsOnlyCollectedDailyIdsBelow1999)
{
    Start(DAY1);
    // These ids stand on both sides of the limit: 1001 and 1998 count for today, 1999 and 2001 do
    // not. All four still count in the lifetime total.
    for (int id : {1001, 1998, 1999, 2001})
        Missions().RewardMission(Task(id));
    EXPECT_EQ(Missions().GetDailyValue(DailyType::AchieveTimesToday), 2);
    EXPECT_EQ(Missions().MissionTimes(), 4);
    EXPECT_EQ(Missions().GetAchievementValue(AchievementType::AchieveTimesTotal), 4);
    EXPECT_TRUE(Missions().IsTaskReceived(1999));
    EXPECT_FALSE(Missions().IsTaskReceived(1002));
}

TEST_F(MissionServiceTest, RewardsAreCheckedByHalfAndPaidWithTheirSource)
{
    // A row gives the id, the half (1 daily, 2 achievement), the type, the goal, the money type
    // and the amount. The first asks for 2 merges and pays 20 diamonds, the second asks for car 3
    // and pays 40.
    Start(DAY1, OnlyTasks({{1002, 1, 3, 2, 2, 20, ""}, {2002, 2, 1, 3, 2, 40, ""}}));
    EXPECT_FALSE(Missions().HasMissionReward());
    Missions().CountDailyOnce(DailyType::MergeTimes);
    EXPECT_FALSE(Missions().HasDailyReward()) << "1 of 2";
    Missions().CountDailyOnce(DailyType::MergeTimes);
    EXPECT_TRUE(Missions().HasDailyReward());
    EXPECT_FALSE(Missions().HasAchieveReward());
    EXPECT_TRUE(Missions().HasMissionReward());

    // Reaching level 3 raises the unlocked car value to 3, which meets the second row's goal
    // without any counting.
    Player().SetLevel(3);
    EXPECT_EQ(Missions().GetAchievementValue(AchievementType::UnlockCar), 3);
    EXPECT_TRUE(Missions().HasAchieveReward());

    const double diamonds = Wallet().Diamonds();
    Missions().RewardMission(Task(1002));
    EXPECT_EQ(LastRewardSource(), "") << "the reward dialog comes a little later";
    Run(10);
    EXPECT_EQ(LastRewardSource(), "Add_Mission_1002");
    Missions().RewardMission(Task(2002));
    // Both rewards are in, 20 + 40, and with both ids recorded no reward is left to collect.
    EXPECT_EQ(Wallet().Diamonds(), diamonds + 60);
    EXPECT_FALSE(Missions().HasMissionReward());
    EXPECT_EQ(Missions().SortIndex(Task(1002)), 1002);
    EXPECT_EQ(LocalCache::GetString(LocalCache::TaskRecord, ""), "[1002,2002]");
}

TEST_F(MissionServiceTest, TheFirstLoadOfANewDayResetsTheDayAndKeepsTheRest)
{
    Start(DAY1);
    // Three cars on the board at once make today's maximum 3.
    for (int i = 0; i < 3; ++i)
        BuyCar();
    for (int id : {1001, 1998, 2001})
        Missions().RewardMission(Task(id));
    Missions().CountDailyOnce(DailyType::MergeTimes);
    Missions().TakeSign();
    EXPECT_EQ(Missions().TodayMaxFill(), 3);
    // Gives the new day a lottery draw to clear and a running shift that has to survive.
    Main().StartLottery(LotteryType::Free);
    Main().DoWork(2001);

    // Same day: nothing resets.
    Start("2026-12-24T20:00:00");
    EXPECT_EQ(Missions().GetDailyValue(DailyType::MergeTimes), 1);
    EXPECT_EQ(Missions().ReceivedRecords(), (std::vector<int>{1001, 1998, 2001}));

    // Sell two cars on the way, then the next day.
    Board().CheckMove(0, PlayService::RECYCLE);
    // With this second sale one of the three cars is left, which becomes the starting maximum of
    // the next day.
    Board().CheckMove(1, PlayService::RECYCLE);
    Start("2026-12-25T08:00:00");
    // The daily ids 1001 and 1998 are dropped so they can be earned again, while 2001 belongs to
    // the achievements.
    EXPECT_EQ(Missions().ReceivedRecords(), std::vector<int>{2001}) << "achievements stay collected";
    EXPECT_EQ(Missions().ProgressRecords().size(), 0u);
    EXPECT_EQ(Missions().GetDailyValue(DailyType::RecycleTimes), 0);
    EXPECT_EQ(Missions().GetDailyValue(DailyType::AchieveTimesToday), 0);
    EXPECT_EQ(Missions().TodayMaxFill(), 1) << "the cars now on the board";
    // The lifetime count keeps the daily missions even though their ids are gone from the record.
    EXPECT_EQ(Missions().MissionTimes(), 3);
    EXPECT_EQ(Missions().SignTimes(), 1);
    EXPECT_FALSE(Missions().mSignedToday);
    EXPECT_EQ(Main().LuckyTimes(), 0);
    EXPECT_EQ(Main().CurrentWork().id, 2001) << "a shift runs on across days";
    // The reset has to reach the store too, or the next load would bring the old day back.
    EXPECT_EQ(LocalCache::GetString(LocalCache::TaskRecord, ""), "[2001]");
    EXPECT_EQ(LocalCache::GetString(LocalCache::TodayRecord, ""), "{}");
    EXPECT_EQ(LocalCache::GetInt(LocalCache::TodayMaxFill, -1), 1);
}

TEST_F(MissionServiceTest, TheFillMaximumKeepsTheDaysMostAndStopsAtAFullBoard)
{
    Start(DAY1);
    const int places = GameConfig::Instance().TotalPlaces;
    for (int i = 0; i < places; ++i)
        BuyCar();
    EXPECT_EQ(Missions().TodayMaxFill(), places);
    // One car fewer on the board must not lower a maximum that was already reached.
    Board().CheckMove(0, PlayService::RECYCLE);
    Missions().CheckTodayMaxFill();
    EXPECT_EQ(Missions().TodayMaxFill(), places) << "the day's most, not the present count";
    // A value above the board's size is set by hand, so a check that recounted or capped it would
    // show as a lower number.
    Missions().SetTodayMaxFill(places + 5);
    Missions().CheckTodayMaxFill();
    EXPECT_EQ(Missions().TodayMaxFill(), places + 5) << "nothing is counted once the board was full";
}
