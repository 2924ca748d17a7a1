/*
 * Checks what the player service keeps between runs: level, tutorial step, login day, exit stamp
 * and offline earnings. The fixture's Start begins a run on the fake clock, and each test then
 * calls Load itself, which leaves room to write a stored profile in between. For offline earnings
 * Load reads the profile, CheckOfflineEarn reckons the amount from the coins earned per second,
 * and PayOfflineEarn moves it into the wallet, which has to be loaded by then.
 */
#include "game/services/PlayerService.h"

#include "game/foundation/TimeHelper.h"
#include "game/persistence/LocalCache.h"
#include "game/services/ItemService.h"
#include "support/EconomyFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Vornhal;

namespace {

class PlayerServiceTest : public testing_support::EconomyFixture {
protected:
    static PlayerService& Player() { return *PlayerService::Instance(); }

    // A start whose stored profile says level `level`, a last exit `away` seconds ago and no
    // offline earnings still owed.
    PlayerService& StartAway(int level, double away)
    {
        Start();
        // The cases of one test share a store, and owed earnings outlive a restart. Without this
        // reset the 9030 coins of the 301-second case would still be owed in the next one.
        LocalCache::SetLong(PlayerService::OFFLINE_EARN_KEY, 0);
        LocalCache::SetInt(LocalCache::Level, level);
        // A negative `away` puts the exit in the future, as when the device clock was set back.
        LocalCache::SetString(LocalCache::LastExit, TimeHelper::NowDate().AddSeconds(-away).ToText());
        Player().Load();
        return Player();
    }
};

} // namespace

TEST_F(PlayerServiceTest, AFreshInstallIsLevelOneBeforeTheTutorialOnItsFirstStartOfTheDay)
{
    Start();
    Player().Load();
    EXPECT_EQ(Player().Level(), 1);
    EXPECT_FALSE(Player().GuideState());
    EXPECT_FALSE(Player().GuidePassed());
    EXPECT_TRUE(Player().mIsFirstLoginToday);
    EXPECT_EQ(Player().mOfflineEarn, 0);
    EXPECT_EQ(LocalCache::GetString(LocalCache::LastLogin, ""), "2026-12-24 10:00:00");
}

TEST_F(PlayerServiceTest, OnlyTheFirstStartOfADayCountsAsFirst)
{
    Start();
    Player().Load();
    clock.Advance(13 * 3600.0);  // 23:00 the same day
    Start();
    Player().Load();
    EXPECT_FALSE(Player().mIsFirstLoginToday);
    // Load keeps the stamp it read and then stores the new one, so this getter still gives 10:00
    // in a run that began at 23:00.
    EXPECT_EQ(Player().LastLogin().ToText(), "2026-12-24 10:00:00") << "the previous run's start, as loaded";
    // Only an hour after the previous start, yet a new date: the calendar day decides, not the
    // hours passed.
    clock.Advance(3600.0);  // midnight
    Start();
    Player().Load();
    EXPECT_TRUE(Player().mIsFirstLoginToday);
}

TEST_F(PlayerServiceTest, LevelAndTrackStepSurviveARestartAndTheTrackStepAnnouncesOnce)
{
    Start();
    Player().Load();
    // LevelUpdate is listened for only to show that SetLevel does not send it.
    Listen({NoticeEvent::GuidePassed, NoticeEvent::LevelUpdate});
    Player().SetLevel(2);
    EXPECT_TRUE(Player().GuideState());
    EXPECT_FALSE(Player().GuidePassed());
    Player().CompletedGuideTrack();
    Player().CompletedGuideTrack();
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"GuidePassed"})) << "the level write emits nothing";
    EXPECT_TRUE(Player().GuidePassed());

    Start();
    Player().Load();
    EXPECT_EQ(Player().Level(), 2);
    EXPECT_EQ(Player().GuideTrack(), 1);
    EXPECT_TRUE(Player().GuidePassed());
}

TEST_F(PlayerServiceTest, TheTrackStepAloneDoesNotPassTheTutorial)
{
    Start();
    Player().Load();
    Player().CompletedGuideTrack();
    EXPECT_FALSE(Player().GuidePassed());
}

TEST_F(PlayerServiceTest, TheExitStampIsWrittenEveryFiveSecondsAsTheNextDueTime)
{
    Start();
    Player().Load();
    EXPECT_EQ(LocalCache::GetString(LocalCache::LastExit, "none"), "none");
    Run(9, 0.5);
    EXPECT_EQ(LocalCache::GetString(LocalCache::LastExit, "none"), "none") << "4.5 s";
    // The tenth half second completes 5 s. At 10:00:05 the stamp written is 10:00:10, the time the
    // next write is due, so it can lie up to five seconds ahead of the real exit.
    Run(1, 0.5);
    EXPECT_EQ(LocalCache::GetString(LocalCache::LastExit, ""), "2026-12-24 10:00:10");
    Run(10, 0.5);
    EXPECT_EQ(LocalCache::GetString(LocalCache::LastExit, ""), "2026-12-24 10:00:15");
}

TEST_F(PlayerServiceTest, OfflineEarningsByTimeAwayAndLevel)
{
    struct Case {
        int level;
        double away;
        std::int64_t owed;
    };
    // The rates are floats widened to double, not the doubles 0.3 and 0.15, so that the expected
    // amounts carry the same rounding before they are cut to whole coins.
    const double low = static_cast<double>(0.3f);
    const double high = static_cast<double>(0.15f);
    // Level 16 changes both rate and cap: 10 hours away at 100 coins per second owes 0.3 * 100 *
    // 14400 = 432000 at level 15, but 0.15 * 100 * 10800 = 162000 at level 16.
    const std::vector<Case> cases = {
        {5, 200, 0},
        {5, 300, 0},  // not longer than OffineEarnTime
        {5, 301, static_cast<std::int64_t>(low * (100.0 * 301))},
        {5, 14400, static_cast<std::int64_t>(low * (100.0 * 14400))},
        {5, 36000, static_cast<std::int64_t>(low * (100.0 * 14400))},  // capped at 4 hours
        {15, 36000, static_cast<std::int64_t>(low * (100.0 * 14400))},
        {16, 10800, static_cast<std::int64_t>(high * (100.0 * 10800))},
        {16, 36000, static_cast<std::int64_t>(high * (100.0 * 10800))},  // 3 hours from level 16
        {20, 36000, static_cast<std::int64_t>(high * (100.0 * 10800))},
        {5, -3600, 0},  // a clock set back owes nothing
    };
    for (const auto& c : cases) {
        StartAway(c.level, c.away).CheckOfflineEarn(100);
        EXPECT_EQ(Player().mOfflineEarn, c.owed) << "level " << c.level << ", away " << c.away;
    }
    // The table repeats the formula, so one result is pinned to a plain number as well.
    EXPECT_EQ(static_cast<std::int64_t>(low * (100.0 * 14400)), 432000);
}

// The reckoned earnings and the exit stamp that uses up the time away are stored together: a run
// killed before the dialog pays finds them owed again, never reckoned twice, and paid once.
TEST_F(PlayerServiceTest, OwedOfflineEarningsOutliveARestartAndArePaidOnce)
{
    StartAway(5, 3600);
    ItemService::Instance()->Load();
    Player().CheckOfflineEarn(100);
    const auto owed = static_cast<std::int64_t>(static_cast<double>(0.3f) * (100.0 * 3600));
    EXPECT_EQ(Player().mOfflineEarn, owed);
    // The stamp has moved up to now, so the hour just reckoned as 108000 coins cannot be counted
    // again after a restart.
    EXPECT_EQ(LocalCache::GetString(LocalCache::LastExit, ""), TimeHelper::NowDate().ToText());

    clock.Advance(30);
    Start();
    Player().Load();
    ItemService::Instance()->Load();
    Player().CheckOfflineEarn(100);
    EXPECT_EQ(Player().mOfflineEarn, owed) << "still owed, the same time not reckoned again";
    const double coins = ItemService::Instance()->Coins();
    EXPECT_TRUE(Player().PayOfflineEarn(2));
    EXPECT_EQ(ItemService::Instance()->Coins(), coins + 2.0 * static_cast<double>(owed));
    EXPECT_FALSE(Player().PayOfflineEarn(2));

    // Longer than the 300 s that owe nothing, so the zero below comes from the board's rate of 0
    // and not from a short absence.
    clock.Advance(400);
    Start();
    Player().Load();
    EXPECT_EQ(Player().mOfflineEarn, 0);
    Player().CheckOfflineEarn(0);
    EXPECT_EQ(Player().mOfflineEarn, 0) << "an empty board owes nothing";
}

TEST_F(PlayerServiceTest, AStoredDateThatDoesNotParseReadsAsItsDefault)
{
    Start();
    // Both texts are stored before Load. An unreadable login counts as no login today, and an
    // unreadable exit as no time away.
    LocalCache::SetString(LocalCache::LastLogin, "yesterday");
    LocalCache::SetString(LocalCache::LastExit, "a while ago");
    Player().Load();
    EXPECT_TRUE(Player().mIsFirstLoginToday);
    Player().CheckOfflineEarn(100);
    EXPECT_EQ(Player().mOfflineEarn, 0);
}
