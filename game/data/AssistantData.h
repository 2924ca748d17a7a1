#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace Vornhal {

struct AssistantProperty {
    int id = 0;            // its decimal text is the key of the head sprite and of the default look
    std::string name;      // display name, shown as it stands
    int unlockType = 0;    // AssistantCondition
    int unlockValue = 0;   // level, or number of invited friends
    int skill = 0;         // id of the skill it grants
    std::string skin;      // not used by the game
};

struct AssistantSkill {
    int id = 0;            // last three digits: skill icon number, from 1
    int effect = 0;        // coins per second
    int duration = 0;      // most seconds that accumulate before collecting
    std::string desc;      // display text
};

struct AssistantReward {
    int id = 0;
    int assistant = 0;     // owner's id
    int unlockValue = 0;   // intimacy needed
    int rewardType = 0;    // MoneyType; Skin for an outfit
    int rewardValue = 0;   // amount, for coins and diamonds
    std::string skin;      // outfit's sprite key, for Skin rewards
};

// Assistants, skills and intimacy rewards, "Data/AssistantData":
// {"properties":[…], "skills":[…], "rewards":[…]}.
class AssistantData {
public:
    AssistantData() = default;
    static AssistantData FromJson(const nlohmann::json& asset, std::vector<std::string>& errors);
    // From rows made in code; problems go to `errors`, or to the log when none is given.
    AssistantData(std::vector<AssistantProperty> properties, std::vector<AssistantSkill> skills,
        std::vector<AssistantReward> rewards, std::vector<std::string>* errors = nullptr);

    const std::vector<AssistantProperty>& Properties() const { return properties; }
    const std::vector<AssistantSkill>& Skills() const { return skills; }
    const std::vector<AssistantReward>& Rewards() const { return rewards; }

    // First row with that id, or none.
    const AssistantProperty* GetProperty(int id) const;
    const AssistantSkill* GetSkill(int id) const;
    const AssistantReward* GetReward(int id) const;
    // A new list of the rewards of assistant `id`, in table order.
    std::vector<const AssistantReward*> GetRewardList(int id) const;
    // The assistant that grants skill `id`. An absent id is the caller's error: logged, and none.
    const AssistantProperty* GetSkillOwner(int id) const;

private:
    std::vector<AssistantProperty> properties;
    std::vector<AssistantSkill> skills;
    std::vector<AssistantReward> rewards;
    std::unordered_map<int, std::size_t> propertyIndex;
    std::unordered_map<int, std::size_t> skillIndex;
    std::unordered_map<int, std::size_t> rewardIndex;
    std::unordered_map<int, std::size_t> skillOwners;  // skill id → position in properties
};

} // namespace Vornhal
