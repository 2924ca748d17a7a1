#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {
class Button;
class ComponentRegistry;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

struct AssistantSkill;

// One assistant skill: locked behind a mask naming its owner until the owner is unlocked, then
// the coins it has accrued (refreshed every 0.1 s, with a bar up to its cap) and the button that
// collects them. Type "SkillItem".
class SkillItem : public engine::Component {
public:
    static constexpr float RefreshInterval = 0.1f;

    static void Register(engine::ComponentRegistry& registry);

    // The row's skill (a row of the assistant table, which outlives the row); shows it.
    const AssistantSkill* Skill() const { return _Skill; }
    void SetSkill(const AssistantSkill& skill);

    void UpdateState();
    void UpdateReward();
    void OnClickGet();

    // Coins accrued after `elapsed` seconds: effect per second up to duration seconds' worth,
    // in single precision and cut to a whole number, as the skill pays them.
    static std::int64_t Accrued(const AssistantSkill& skill, std::int64_t elapsed);

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;

private:
    engine::Image* spriteIcon = nullptr;
    engine::Image* effectBar = nullptr;
    engine::Label* textDesc = nullptr;
    engine::Label* textAmount = nullptr;
    engine::Label* textCondition = nullptr;
    engine::Button* buttonGet = nullptr;
    engine::GameObject* lockMask = nullptr;
    float timmer = -1;
    const AssistantSkill* _Skill = nullptr;
};

} // namespace Vornhal
