/*
 * Shows one mission as a list row and lets the player collect its reward. SetMissionProperty must
 * come first, as the other methods do little or nothing without a mission; it fills in the fixed
 * reward and calls UpdateState for the parts that change. Progress and the received flag are read
 * from the mission service each time and never stored in the row. A collected reward is announced
 * with a MissionSort notice, on which the missions dialog reorders its lists and refreshes its red
 * tags.
 */
#include "game/ui/mission/MissionItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/data/TaskProperty.h"
#include "game/data/Texts.h"
#include "game/display/ListRow.h"
#include "game/display/MessageManager.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/services/AudioManager.h"
#include "game/services/MissionService.h"

#include <fmt/format.h>

#include <cstdint>

namespace Vornhal {

namespace {

constexpr engine::Color kRowColor{255, 255, 255, 255};
constexpr engine::Color kReceivedColor{0xD9, 0xDB, 0xE3, 255};

// Puts the target into the translated text at every "{0}": with achieveValue 5, "Win {0} games"
// becomes "Win 5 games". A text without the mark is returned unchanged.
std::string Describe(const TaskProperty& mission)
{
    std::string text = Tr(mission.desc);
    const std::string target = std::to_string(mission.achieveValue);
    // The search goes on behind the inserted number, so replaced text is not scanned again.
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + target.size()))
        text.replace(at, 3, target);
    return text;
}

} // namespace

void MissionItem::Register(engine::ComponentRegistry& registry)
{
    registry.Register<MissionItem>("MissionItem");
}

void MissionItem::OnCreated()
{
    description = Require<engine::Label>("description");
    rewardValue = Require<engine::Label>("Reward/rewardValue");
    iconReward = Require<engine::Image>("Reward/iconReward");
    progressValue = Require<engine::Label>("missionProgress/progressValue");
    missionProgress = Require<engine::Slider>("missionProgress");
    buttonReceive = BindClick(*this, "buttonReceive", &MissionItem::OnClickReceive);
    textReceive = Require<engine::Label>("buttonReceive/textReceive");
    bg = Require<engine::Image>("bg");
}

void MissionItem::SetMissionProperty(const TaskProperty& mission)
{
    _missionProperty = &mission;
    if (rewardValue != nullptr)
        rewardValue->SetText(fmt::format("+{}", mission.awardsValue));
    if (iconReward != nullptr)
        iconReward->SetSprite(ResourceManager::GetMoneyIcon(static_cast<MoneyType>(mission.awardsType)));
    UpdateState();
}

int MissionItem::SortIndex() const
{
    const MissionService* missions = MissionService::Instance();
    // Without a mission or the service every row gets the same key, and the dialog's stable sort
    // then leaves their order alone.
    if (_missionProperty == nullptr || missions == nullptr)
        return 0;
    return missions->SortIndex(*_missionProperty);
}

void MissionItem::UpdateState()
{
    const MissionService* missions = MissionService::Instance();
    if (_missionProperty == nullptr || missions == nullptr)
        return;
    const TaskProperty& mission = *_missionProperty;
    const int current = missions->CurrentValue(mission);
    const int target = mission.achieveValue;
    if (progressValue != nullptr)
        progressValue->SetText(fmt::format("{0}/{1}", current, target));
    if (description != nullptr)
        description->SetText(Describe(mission));
    // 3 of 4 gives 0.75. A target of 0 or less shows a full bar, which also avoids dividing by
    // zero.
    if (missionProgress != nullptr)
        missionProgress->SetValue(target > 0 ? static_cast<float>(current) / static_cast<float>(target) : 1.f, false);

    const bool received = missions->IsTaskReceived(mission.id);
    // Received is tested first, so a collected mission keeps that caption whatever its progress.
    // With a target of 5, progress 4 reads "Unfulfilled" and 5 reads "Receive"; the button below
    // is enabled in that last case only.
    const char* caption = received ? "Received" : current < target ? "Unfulfilled" : "Receive";
    if (textReceive != nullptr)
        textReceive->SetText(Tr(caption));
    if (buttonReceive != nullptr)
        buttonReceive->SetInteractable(!received && current >= target);
    if (bg != nullptr)
        bg->SetColor(received ? kReceivedColor : kRowColor);
}

void MissionItem::OnClickReceive()
{
    MissionService* missions = MissionService::Instance();
    if (_missionProperty == nullptr || missions == nullptr)
        return;
    const TaskProperty& mission = *_missionProperty;
    // The progress is read again at the tap, because the button shows the state of the last
    // UpdateState and may be behind the service.
    if (missions->CurrentValue(mission) < mission.achieveValue) {
        if (MessageManager* messages = MessageManager::Instance())
            messages->PopMessage("The mission is unfulfilled.");
        return;
    }
    // A second tap in the same frame, or a row refreshed late, must not pay twice.
    if (missions->IsTaskReceived(mission.id))
        return;
    // The reward comes before the refresh and the notice, since both read the service and would
    // otherwise still find the mission uncollected.
    missions->RewardMission(mission);
    UpdateState();
    if (NotificationCenter* notices = NotificationCenter::Instance())
        notices->Emit(NoticeEvent::MissionSort, {std::int32_t{mission.taskType}});
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySFX(AudioId::Mission);
}

} // namespace Vornhal
