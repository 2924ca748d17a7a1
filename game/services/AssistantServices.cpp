/*
 * Keeps the assistants' state in memory and writes each change through LocalCache. Load fills the
 * maps and then runs the unlock check, which the update notice repeats later. An unlock puts a
 * timestamp in _SkillRecord; RewardSkill pays for the time since that stamp and moves it to now.
 * Changes that belong together, such as a record and its pay, share one StoreTransaction.
 */
#include "game/services/AssistantServices.h"

#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/data/Types.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/LocalCache.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/BackendLink.h"
#include "game/services/ItemService.h"
#include "game/services/PlayerService.h"

#include <algorithm>

namespace Vornhal {

void AssistantServices::Load()
{
    _FlowerAmount = LocalCache::GetInt(LocalCache::FlowerAmount, GameConfig::Instance().DefaultFlowerAmount);
    _IntimacyMap = LocalCache::GetDictionary<int, int>(LocalCache::Intimacy);
    _Skins = LocalCache::GetDictionary<int, std::string>(LocalCache::Skin);
    _RewardRecord = LocalCache::GetList<int>(LocalCache::AssistantRecord);
    _SkillRecord = LocalCache::GetDictionary<int, std::int64_t>(LocalCache::SkillRecord);

    auto* notices = NotificationCenter::Instance();
    const NoticeHandler onUpdate{this, &AssistantServices::OnRefreshSkill};
    notices->Off(NoticeEvent::AssistantUpdate, onUpdate); // a second Load registers once
    notices->On(NoticeEvent::AssistantUpdate, onUpdate);
    // Runs after the reads above, because the check relies on _SkillRecord to skip the skills
    // already unlocked.
    OnRefreshSkill({});
}

bool AssistantServices::Progress(int unlockType, int& progress)
{
    // The number comes from the config data; one that matches no case falls through to the false
    // at the end. On false, progress is left untouched and the caller must not use it.
    switch (static_cast<AssistantCondition>(unlockType)) {
    case AssistantCondition::Level:
        progress = PlayerService::Instance()->Level();
        return true;
    case AssistantCondition::Invite:
        if (const auto invited = BackendLink::InviteAmount()) {
            progress = *invited;
            return true;
        }
        return false;
    case AssistantCondition::Video:
        break;
    }
    return false;
}

void AssistantServices::OnRefreshSkill(const NoticeArgs& /*args*/)
{
    // Several unlocks of one check, and the level-up that caused them, are stored as one.
    StoreTransaction action;
    for (const auto& assistant : ConfigService::Instance()->assistantData.Properties()) {
        int progress = 0;
        // Reaching the value is enough: an unlockValue of 5 is met at level 5. Skills already
        // recorded are skipped, or each later check would reset their timestamp and lose the coins
        // accrued.
        if (!Progress(assistant.unlockType, progress) || progress < assistant.unlockValue
            || IsSkillUnlocked(assistant.skill))
            continue;
        // Recorded by skill, not by assistant id: of two assistants sharing a skill, only the
        // first to qualify is tagged and announced.
        _SkillRecord[assistant.skill] = TimeHelper::GetTimeStamp();
        LocalCache::SetDictionary(LocalCache::SkillRecord, _SkillRecord);
        AssistantTag.push_back(assistant.id);
        NotificationCenter::Instance()->Emit(NoticeEvent::UpdateRedTag, {RedTagID::Assistant});
        BackendLink::CountEvent("unlock_" + assistant.name);
    }
    action.Commit();
}

std::int64_t AssistantServices::GetSkillRecord(int id) const
{
    const auto it = _SkillRecord.find(id);
    // The present time as fallback makes the elapsed time zero, so RewardSkill pays nothing for a
    // skill without a record.
    return it == _SkillRecord.end() ? TimeHelper::GetTimeStamp() : it->second;
}

void AssistantServices::RewardSkill(const AssistantSkill& skill)
{
    const std::int64_t now = TimeHelper::GetTimeStamp();
    // A record in the future (the clock went back) pays nothing and accrues from now on.
    const std::int64_t elapsed = std::max<std::int64_t>(0, now - GetSkillRecord(skill.id));
    // With a duration of 3600 and an effect of 2, 5000 elapsed seconds count as 3600 and pay 7200
    // coins. The record still moves to now, so the 1400 seconds above the cap are not carried
    // over.
    const float seconds = static_cast<float>(std::min<std::int64_t>(elapsed, skill.duration));
    const float coins = seconds * static_cast<float>(skill.effect);
    // The new record and the pay are stored as one: the coins accrued are paid once.
    StoreTransaction action;
    _SkillRecord[skill.id] = now;
    LocalCache::SetDictionary(LocalCache::SkillRecord, _SkillRecord);
    ItemService::Instance()->AddReward(MoneyType::Coin, static_cast<double>(coins),
        "Skill_Reward_" + std::to_string(skill.id), true, 0);
    action.Commit();
}

void AssistantServices::SetFlowerAmount(int value)
{
    _FlowerAmount = value;
    LocalCache::SetInt(LocalCache::FlowerAmount, value);
    NotificationCenter::Instance()->Emit(NoticeEvent::FlowerAmountUpdate);
}

int AssistantServices::GetIntimacy(int id) const
{
    const auto it = _IntimacyMap.find(id);
    return it == _IntimacyMap.end() ? 0 : it->second;
}

void AssistantServices::SendFlower(int id)
{
    // The flower leaves the stock and reaches the assistant in one stored change.
    StoreTransaction action;
    // An assistant without an entry starts at 0, so its first flower gives 1. Counted before
    // SetFlowerAmount, so that a handler of its notice already sees the new intimacy.
    ++_IntimacyMap[id];
    SetFlowerAmount(_FlowerAmount - 1);
    LocalCache::SetDictionary(LocalCache::Intimacy, _IntimacyMap);
    action.Commit();
}

std::string AssistantServices::GetSkin(int id) const
{
    const auto it = _Skins.find(id);
    // Only chosen skins are in the map; assistant 3 without a choice gives "3".
    return it == _Skins.end() ? std::to_string(id) : it->second;
}

void AssistantServices::SetSkin(int id, const std::string& skin)
{
    _Skins[id] = skin;
    LocalCache::SetDictionary(LocalCache::Skin, _Skins);
}

bool AssistantServices::IsRewarded(int id) const
{
    return std::find(_RewardRecord.begin(), _RewardRecord.end(), id) != _RewardRecord.end();
}

void AssistantServices::ReceiveReward(const AssistantReward& reward)
{
    // The record and the pay are stored as one: a reward is collected once.
    StoreTransaction action;
    _RewardRecord.push_back(reward.id);
    LocalCache::SetList(LocalCache::AssistantRecord, _RewardRecord);
    // The reward type is cast directly, so the numbers in the reward data must match the values of
    // MoneyType.
    ItemService::Instance()->AddReward(static_cast<MoneyType>(reward.rewardType), reward.rewardValue,
        "Assistant_Reward_" + std::to_string(reward.id), true, 0);
    action.Commit();
}

} // namespace Vornhal
