#pragma once

#include "game/foundation/NoticeHandler.h"
#include "game/foundation/Singleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vornhal {

struct AssistantReward;
struct AssistantSkill;

// The assistants: unlocks by level or invited friends, which start each assistant's coin skill,
// the flower stock, intimacy per assistant, chosen skins and the collected intimacy rewards.
// Everything but AssistantTag is stored at once.
class AssistantServices : public Singleton<AssistantServices> {
public:
    // Reads the stored values, follows "AssistantUpdate" and runs the unlock check once. Called by
    // the start-up after the missions.
    void Load();

    // "AssistantUpdate" (the player level rose, the backend's user information arrived): unlocks
    // every assistant whose condition is met, with a red-tag notice and an analytics event each.
    void OnRefreshSkill(const NoticeArgs& args);

    // At least one assistant is unlocked.
    bool IsAssistantUnlocked() const { return !_SkillRecord.empty(); }
    bool IsSkillUnlocked(int id) const { return _SkillRecord.contains(id); }
    // Unix seconds of the skill's unlock or last collection; the present time when it has none.
    std::int64_t GetSkillRecord(int id) const;
    // Collects the skill's coins: effect per second since its record, up to duration seconds.
    void RewardSkill(const AssistantSkill& skill);

    int FlowerAmount() const { return _FlowerAmount; }
    // Stores the stock and emits "FlowerAmountUpdate".
    void SetFlowerAmount(int value);
    int GetIntimacy(int id) const;
    // One flower from the stock to the assistant. The caller checks that one is in stock.
    void SendFlower(int id);

    // The skin key the assistant wears: its chosen one, else its id as text (its default look).
    std::string GetSkin(int id) const;
    void SetSkin(int id, const std::string& skin);

    bool IsRewarded(int id) const;
    // Collects a coin or diamond intimacy reward (reward dialog at once).
    void ReceiveReward(const AssistantReward& reward);

    const std::map<int, int>& IntimacyMap() const { return _IntimacyMap; }
    const std::map<int, std::string>& Skins() const { return _Skins; }
    const std::vector<int>& RewardRecord() const { return _RewardRecord; }
    const std::map<int, std::int64_t>& SkillRecord() const { return _SkillRecord; }

    // Assistants unlocked in this run and not looked at yet (not stored); the assistant dialog
    // removes an id when that assistant is selected.
    std::vector<int> AssistantTag;

private:
    // Progress towards the assistant's condition; none while it cannot be known (an invite count
    // before the backend's user information, a condition without an unlock path).
    static bool Progress(int unlockType, int& progress);

    int _FlowerAmount = 0;
    std::map<int, int> _IntimacyMap;
    std::map<int, std::string> _Skins;
    std::vector<int> _RewardRecord;
    std::map<int, std::int64_t> _SkillRecord;
};

} // namespace Vornhal
