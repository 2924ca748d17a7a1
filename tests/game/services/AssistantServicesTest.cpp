/*
 * Drives the assistant service through whole game runs and checks what it unlocks, pays and
 * stores. A run begins with Start, which sets the clock and loads what earlier runs of the same
 * test left in the store, so a second Start acts as a restart. Unlock checks are set off by
 * notices, while payments depend on the clock time since a skill's stored stamp. Tests therefore
 * move the clock, trigger a check or a collection, and compare wallet, notices and cache.
 */
#include "ProgressionRun.h"

#include "game/backend/Pelmora.h"
#include "game/backend/UmengManager.h"
#include "game/data/GameConfig.h"
#include "game/foundation/NoticeEvent.h"
#include "game/persistence/LocalCache.h"

#include <algorithm>

using namespace Vornhal;

namespace {

class AssistantServicesTest : public progression_testing::ProgressionRun {
protected:
    static constexpr const char* DAY1 = "2026-12-24T10:00:00";

    // Setting the level is followed by both notices because the unlock check runs in answer to
    // notices. Tests that need a particular level use this instead of SetLevel alone.
    void ReachLevel(int level)
    {
        Player().SetLevel(level);
        NotificationCenter::Instance()->Emit(NoticeEvent::LevelUpdate);
        NotificationCenter::Instance()->Emit(NoticeEvent::AssistantUpdate);
    }
    static int Counted(const std::string& eventId)
    {
        // Sent() holds name and payload pairs for the whole run, so the count covers everything
        // since Start, not just the latest step.
        const auto& sent = UmengManager::Instance()->Sent();
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.first == eventId; }));
    }
    // The pointer from GetSkill is dereferenced unchecked, so the id must exist in the loaded
    // table.
    const AssistantSkill& Skill(int id) { return *Config().assistantData.GetSkill(id); }
};

} // namespace

TEST_F(AssistantServicesTest, TwoAssistantsOfOneLevelUnlockInOneCheckOnce)
{
    Start(DAY1);
    EXPECT_FALSE(Assistants().IsAssistantUnlocked()) << "a fresh install";
    EXPECT_EQ(Assistants().GetSkillRecord(5001), TimeHelper::GetTimeStamp()) << "none: the present time";
    // Listening starts before level 4, so the two red tags counted below also show that the check
    // at level 4 sent none.
    Listen({NoticeEvent::UpdateRedTag});
    ReachLevel(4);
    EXPECT_FALSE(Assistants().IsAssistantUnlocked());

    ReachLevel(5);
    EXPECT_TRUE(Assistants().IsSkillUnlocked(5001));
    EXPECT_TRUE(Assistants().IsSkillUnlocked(5002));
    EXPECT_FALSE(Assistants().IsSkillUnlocked(5005));
    EXPECT_EQ(Assistants().AssistantTag, (std::vector<int>{1, 2}));
    const auto redTags = PayloadsOf(NoticeEvent::UpdateRedTag);
    // One red tag goes out for each unlocked assistant, not one for the whole check.
    ASSERT_EQ(redTags.size(), 2u);
    EXPECT_EQ(*FirstOf<RedTagID>(redTags[1]), RedTagID::Assistant);
    EXPECT_EQ(Counted("unlock_Lily"), 1);
    EXPECT_EQ(Counted("unlock_Mia"), 1);
    const std::int64_t unlocked = Assistants().GetSkillRecord(5001);
    EXPECT_EQ(unlocked, TimeHelper::GetTimeStamp());

    // The clock has to move before the next check: a skill stamped again would now read 30 seconds
    // later than `unlocked`.
    ClockAdvance(30);
    ReachLevel(6);
    EXPECT_EQ(Assistants().GetSkillRecord(5001), unlocked) << "a later check leaves the skill time";
    EXPECT_EQ(PayloadsOf(NoticeEvent::UpdateRedTag).size(), 2u);
    EXPECT_EQ(Counted("unlock_Lily"), 1);

    // The next run keeps the unlocks, not the red tags.
    Start("2026-12-24T10:01:00");
    EXPECT_TRUE(Assistants().IsAssistantUnlocked());
    // The clock now stands a minute past the unlock, so a lost record would give the present time
    // and fail here. It also shows that 5002 got the same stamp as 5001.
    EXPECT_EQ(Assistants().GetSkillRecord(5002), unlocked);
    EXPECT_TRUE(Assistants().AssistantTag.empty());
}

TEST_F(AssistantServicesTest, AMergeThatRaisesThePlayersLevelUnlocksAssistants)
{
    Start(DAY1);
    Player().SetLevel(4);
    Wallet().SetCoins(1e6);
    BuyCar(4);
    BuyCar(4);
    EXPECT_FALSE(Assistants().IsAssistantUnlocked());
    // The two level 4 cars stand in places 0 and 1. Merging them makes a level 5 car, which lifts
    // the player to 5 and unlocks the assistants without this test emitting a notice itself.
    ASSERT_EQ(Board().CheckMove(0, 1), MoveResult::Merge);
    EXPECT_EQ(Player().Level(), 5);
    EXPECT_EQ(Assistants().AssistantTag, (std::vector<int>{1, 2}));
    EXPECT_EQ(Missions().GetDailyValue(DailyType::UpgradeTimes), 1);
    EXPECT_EQ(Missions().GetAchievementValue(AchievementType::UnlockCar), 5);
}

TEST_F(AssistantServicesTest, InvitationsUnlockOnceTheBackendsUserInformationIsLoaded)
{
    Start(DAY1);
    Pelmora* backend = Pelmora::Instance();
    ASSERT_NE(backend, nullptr);
    // 5 invitations would be more than the 2 that skill 5003 needs, so the loaded flag alone holds
    // the unlock back.
    backend->UserInfo.inviteAmount = 5;
    NotificationCenter::Instance()->Emit(NoticeEvent::AssistantUpdate);
    EXPECT_FALSE(Assistants().IsSkillUnlocked(5003)) << "not loaded yet: the count is not trusted";

    backend->UserInfoLoaded = true;
    backend->UserInfo.inviteAmount = 1;
    NotificationCenter::Instance()->Emit(NoticeEvent::AssistantUpdate);
    EXPECT_FALSE(Assistants().IsSkillUnlocked(5003)) << "1 of 2 friends";
    backend->UserInfo.inviteAmount = 2;
    NotificationCenter::Instance()->Emit(NoticeEvent::AssistantUpdate);
    EXPECT_TRUE(Assistants().IsSkillUnlocked(5003));
    EXPECT_EQ(Assistants().AssistantTag, std::vector<int>{3});

    // Level 100 is far above the level conditions used here, so 5004 staying locked is not a
    // matter of level.
    ReachLevel(100);
    EXPECT_FALSE(Assistants().IsSkillUnlocked(5004)) << "a video condition has no unlock path";
}

TEST_F(AssistantServicesTest, ASkillPaysItsEffectPerSecondUpToItsDuration)
{
    Start(DAY1);
    ReachLevel(5); // skill 5001: 3 coins a second, at most 100 seconds
    struct Case {
        double wait, coins;
    };
    // The cases build on each other, since each collection stamps the skill anew. 40 s pay 40 * 3
    // = 120, 1000 s are cut to 100 * 3 = 300, and a second collection at the same moment pays 0.
    for (const Case c : {Case{40, 120}, Case{1000, 300}, Case{0, 0}}) {
        ClockAdvance(c.wait);
        const double before = Wallet().Coins();
        Assistants().RewardSkill(Skill(5001));
        EXPECT_EQ(Wallet().Coins(), before + c.coins) << "after " << c.wait << " s";
        // The stamp moves to the present even when the duration capped the pay: of the 1000 s
        // waited, the 900 beyond the cap are lost and not carried over.
        EXPECT_EQ(Assistants().GetSkillRecord(5001), TimeHelper::GetTimeStamp());
        EXPECT_EQ(LastRewardSource(), "Skill_Reward_5001");
    }
    // The last collection was at 10:17:20; the next run goes on from it.
    Start("2026-12-24T10:17:30");
    const std::int64_t collected = Assistants().GetSkillRecord(5001);
    const double before = Wallet().Coins();
    Assistants().RewardSkill(Skill(5001));
    // 10 seconds passed between the stored stamp and the new run, so 10 * 3 = 30 coins: time with
    // the game closed counts too.
    EXPECT_EQ(Wallet().Coins(), before + 30);
    const auto stored = LocalCache::GetDictionary<int, std::int64_t>(LocalCache::SkillRecord);
    EXPECT_EQ(stored.at(5001), collected + 10);
}

TEST_F(AssistantServicesTest, ASkillStampedInTheFuturePaysNothingAndAccruesFromNow)
{
    Start("2026-12-24T12:00:00");
    ReachLevel(5);
    ClockAt("2026-12-24T11:00:00"); // the clock went back an hour
    const double before = Wallet().Coins();
    // The stamp lies 3600 s ahead, which unclamped would take 10800 coins away.
    Assistants().RewardSkill(Skill(5001));
    EXPECT_EQ(Wallet().Coins(), before) << "never a negative amount";
    EXPECT_EQ(Assistants().GetSkillRecord(5001), TimeHelper::GetTimeStamp());
    // Because the collection above moved the stamp back to 11:00:00, 20 s pay 60. With the old
    // stamp the skill would pay nothing until the clock passed 12:00 again.
    ClockAdvance(20);
    Assistants().RewardSkill(Skill(5001));
    EXPECT_EQ(Wallet().Coins(), before + 60);
}

TEST_F(AssistantServicesTest, FlowersIntimacySkinsAndRewardsAreStored)
{
    Start(DAY1);
    EXPECT_EQ(Assistants().FlowerAmount(), GameConfig::Instance().DefaultFlowerAmount);
    Listen({NoticeEvent::FlowerAmountUpdate});
    Assistants().SendFlower(2);
    Assistants().SendFlower(2);
    Assistants().SendFlower(1);
    EXPECT_EQ(PayloadsOf(NoticeEvent::FlowerAmountUpdate).size(), 3u);
    // Each flower sent costs one from the stock and adds one intimacy to its receiver: 3 flowers
    // give assistant 2 two points and assistant 1 one.
    EXPECT_EQ(Assistants().FlowerAmount(), GameConfig::Instance().DefaultFlowerAmount - 3);
    EXPECT_EQ(Assistants().GetIntimacy(2), 2);
    EXPECT_EQ(Assistants().GetIntimacy(7), 0);

    // An assistant without a stored skin answers with its own id as text.
    EXPECT_EQ(Assistants().GetSkin(7), "7") << "the default look";
    Assistants().SetSkin(1, "1_summer");
    Assistants().SetSkin(1, "1_winter");

    const double diamonds = Wallet().Diamonds();
    const double coins = Wallet().Coins();
    Assistants().ReceiveReward(*Config().assistantData.GetReward(6001));
    Assistants().ReceiveReward(*Config().assistantData.GetReward(6003));
    EXPECT_EQ(Wallet().Diamonds(), diamonds + 500);
    EXPECT_EQ(Wallet().Coins(), coins + 9000);
    EXPECT_EQ(LastRewardSource(), "Assistant_Reward_6003");
    EXPECT_FALSE(Assistants().IsRewarded(6002));

    // SetFlowerAmount takes the new total, not a difference, so the present amount has to be added
    // in.
    Assistants().SetFlowerAmount(Assistants().FlowerAmount() + GameConfig::Instance().VideoFlowerAmount);
    Start("2026-12-24T10:05:00");
    EXPECT_EQ(Assistants().FlowerAmount(),
              GameConfig::Instance().DefaultFlowerAmount - 3 + GameConfig::Instance().VideoFlowerAmount);
    EXPECT_EQ(Assistants().GetIntimacy(2), 2);
    EXPECT_EQ(Assistants().GetIntimacy(1), 1);
    EXPECT_EQ(Assistants().GetSkin(1), "1_winter");
    EXPECT_TRUE(Assistants().IsRewarded(6001));
    EXPECT_TRUE(Assistants().IsRewarded(6003));
    // The keys are stored in ascending order, although assistant 2 got the first flower.
    EXPECT_EQ(LocalCache::GetString(LocalCache::Intimacy, ""), R"({"1":1,"2":2})");
}
