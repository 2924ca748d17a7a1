/*
 * Turns one JSON asset into three row lists and answers lookups on them. FromJson reads the lists
 * and hands them to the constructor, which indexes them by id, and the assistants a second time by
 * the skill they grant. The getters go through these indexes, except GetRewardList, which scans.
 * Returned pointers lead into the table's own vectors, so they must not outlive it.
 */
#include "game/data/AssistantData.h"

#include "game/data/FieldReader.h"
#include "game/data/TableIndex.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

AssistantData AssistantData::FromJson(const nlohmann::json& asset, std::vector<std::string>& errors)
{
    auto properties = ReadRows<AssistantProperty>(asset, "AssistantData", "properties", errors,
        [](FieldReader& r, AssistantProperty& row) {
            r.Need("id", row.id);
            r.Need("name", row.name);
            r.Need("unlockType", row.unlockType);
            r.Need("unlockValue", row.unlockValue);
            r.Need("skill", row.skill);
            r.Need("skin", row.skin);
        });
    auto skills = ReadRows<AssistantSkill>(asset, "AssistantData", "skills", errors, [](FieldReader& r, AssistantSkill& row) {
        r.Need("id", row.id);
        r.Need("effect", row.effect);
        r.Need("duration", row.duration);
        r.Need("desc", row.desc);
    });
    auto rewards = ReadRows<AssistantReward>(asset, "AssistantData", "rewards", errors,
        [](FieldReader& r, AssistantReward& row) {
            r.Need("id", row.id);
            r.Need("assistant", row.assistant);
            r.Need("unlockValue", row.unlockValue);
            r.Need("rewardType", row.rewardType);
            r.Need("rewardValue", row.rewardValue);
            r.Need("skin", row.skin);
        });
    // The same list goes on to the constructor, so indexing problems join the field problems
    // already collected.
    return AssistantData(std::move(properties), std::move(skills), std::move(rewards), &errors);
}

AssistantData::AssistantData(std::vector<AssistantProperty> p, std::vector<AssistantSkill> s,
    std::vector<AssistantReward> r, std::vector<std::string>* errors)
    : properties(std::move(p)), skills(std::move(s)), rewards(std::move(r))
{
    // The members are indexed, since p, s and r have been moved from by now. The indexes hold
    // positions, not addresses, so a copied table finds its own rows.
    propertyIndex = IndexRows(properties, [](const AssistantProperty& a) { return a.id; }, "AssistantData.properties", "id", errors);
    skillIndex = IndexRows(skills, [](const AssistantSkill& k) { return k.id; }, "AssistantData.skills", "id", errors);
    rewardIndex = IndexRows(rewards, [](const AssistantReward& w) { return w.id; }, "AssistantData.rewards", "id", errors);
    skillOwners = IndexRows(properties, [](const AssistantProperty& a) { return a.skill; }, "AssistantData.properties",
        "skill", errors);
}

const AssistantProperty* AssistantData::GetProperty(int id) const { return FindRow(properties, propertyIndex, id); }

const AssistantSkill* AssistantData::GetSkill(int id) const { return FindRow(skills, skillIndex, id); }

const AssistantReward* AssistantData::GetReward(int id) const { return FindRow(rewards, rewardIndex, id); }

std::vector<const AssistantReward*> AssistantData::GetRewardList(int id) const
{
    // Several rewards can share an assistant, hence the scan: owners 1, 2, 1 give the first and
    // third row for id 1, and an unknown id gives an empty list.
    std::vector<const AssistantReward*> list;
    for (const auto& reward : rewards)
        if (reward.assistant == id)
            list.push_back(&reward);
    return list;
}

const AssistantProperty* AssistantData::GetSkillOwner(int id) const
{
    const AssistantProperty* owner = FindRow(properties, skillOwners, id);
    // Logging does not replace the result: the caller still gets null and has to check.
    if (!owner)
        spdlog::error("AssistantData: no assistant grants skill {}", id);
    return owner;
}

} // namespace Vornhal
