/*
 * Shows one assistant skill and the coins it has gathered, and collects them on a tap. SetSkill
 * fills the fixed parts and calls UpdateState, which either shows the lock mask or starts the
 * refresh cycle. From then on UpdateReward and OnFrame keep each other going: UpdateReward redraws
 * and arms timmer, and OnFrame counts it down and calls UpdateReward again. A timmer at or below
 * zero means the cycle is at rest, and only UpdateState or a tap starts it.
 */
#include "game/ui/assistant/SkillItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/data/AssistantData.h"
#include "game/data/ConfigService.h"
#include "game/data/Texts.h"
#include "game/display/ListRow.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/MathEx.h"
#include "game/foundation/TimeHelper.h"
#include "game/services/AssistantServices.h"

#include <algorithm>
#include <cmath>

namespace Vornhal {

void SkillItem::Register(engine::ComponentRegistry& registry)
{
    registry.Register<SkillItem>("SkillItem");
}

// With a duration of 3600 and an effect of 2, an elapsed time of 5000 is cut to 3600 and gives
// 7200; a negative elapsed time gives 0. The duration must not be negative, since std::clamp needs
// its lower bound to be no greater than its upper one. A float holds whole numbers exactly only up
// to 16,777,216, so larger amounts can be rounded.
std::int64_t SkillItem::Accrued(const AssistantSkill& skill, std::int64_t elapsed)
{
    const float coins = static_cast<float>(std::clamp<std::int64_t>(elapsed, 0, skill.duration)) *
                        static_cast<float>(skill.effect);
    return static_cast<std::int64_t>(std::trunc(coins));
}

void SkillItem::OnCreated()
{
    spriteIcon = Require<engine::Image>("spriteIcon");
    textDesc = Require<engine::Label>("textDesc");
    textAmount = Require<engine::Label>("Accrual/textAmount");
    effectBar = Require<engine::Image>("Accrual/Bar/effectBar");
    buttonGet = BindClick(*this, "buttonGet", &SkillItem::OnClickGet);
    lockMask = RequireChild("lockMask");
    textCondition = Require<engine::Label>("lockMask/textCondition");
}

void SkillItem::SetSkill(const AssistantSkill& skill)
{
    _Skill = &skill;
    // The icon number is the last three digits of the id: 12003 gives 3.
    if (spriteIcon != nullptr)
        spriteIcon->SetSprite(ResourceManager::GetSkillIcon(skill.id % 1000));
    if (textDesc != nullptr)
        textDesc->SetText(Tr(skill.desc));
    UpdateState();
}

void SkillItem::UpdateState()
{
    const AssistantServices* assistants = AssistantServices::Instance();
    if (_Skill == nullptr || assistants == nullptr)
        return;
    const bool unlocked = assistants->IsSkillUnlocked(_Skill->id);
    if (lockMask != nullptr)
        lockMask->SetActive(!unlocked);
    if (buttonGet != nullptr)
        buttonGet->Object().SetActive(unlocked);
    if (!unlocked) {
        const ConfigService* config = ConfigService::Instance();
        // With no config or no owner the name is left empty, and the condition text is still set.
        const AssistantProperty* owner = config != nullptr ? config->assistantData.GetSkillOwner(_Skill->id) : nullptr;
        if (textCondition != nullptr)
            textCondition->SetText(TrFormat("Unlock {0}", owner != nullptr ? Tr(owner->name) : std::string()));
        return;
    }
    // Starts the cycle only when it is at rest. If it is already running, the next tick reads the
    // current _Skill, so a changed skill shows up within about a tenth of a second.
    if (timmer <= 0)
        UpdateReward();
}

void SkillItem::UpdateReward()
{
    const AssistantServices* assistants = AssistantServices::Instance();
    if (_Skill == nullptr || assistants == nullptr)
        return;
    // Armed after the null checks, so a call without skill or service leaves the cycle stopped.
    timmer = RefreshInterval;
    const std::int64_t elapsed = TimeHelper::GetTimeStamp() - assistants->GetSkillRecord(_Skill->id);
    if (textAmount != nullptr)
        textAmount->SetText("+" + MathEx::FormatLong(Accrued(*_Skill, elapsed), 3));
    if (effectBar != nullptr) {
        // A duration of zero or less counts as a full bar, which avoids dividing by zero.
        // Otherwise 900 of 3600 seconds fills a quarter, and the clamp holds the bar at full once
        // the time has passed the cap.
        const double share = _Skill->duration > 0 ? static_cast<double>(elapsed) / _Skill->duration : 1.0;
        effectBar->SetFillAmount(static_cast<float>(std::clamp(share, 0.0, 1.0)));
    }
}

void SkillItem::OnFrame(float dt)
{
    if (timmer <= 0)
        return;
    timmer -= dt;
    if (timmer <= 0)
        UpdateReward();
}

void SkillItem::OnClickGet()
{
    AssistantServices* assistants = AssistantServices::Instance();
    if (_Skill == nullptr || assistants == nullptr || !assistants->IsSkillUnlocked(_Skill->id))
        return;
    assistants->RewardSkill(*_Skill);
    // Redraws at once instead of waiting for the next tick, and arms timmer again.
    UpdateReward();
}

} // namespace Vornhal
