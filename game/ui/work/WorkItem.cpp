/*
 * Shows one shift as a list row and turns its button into a start or a collect action. SetProperty
 * binds the row to its shift and fills the texts and icons, skipping any widget not yet looked up,
 * so OnCreated has to run first for them to appear. UpdateState and OnClickState both read the
 * running shift from MainService and apply the same time limit, which keeps the button's text in
 * step with what a tap does.
 */
#include "game/ui/work/WorkItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/data/Texts.h"
#include "game/data/WorkProperty.h"
#include "game/display/ListRow.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/MathEx.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/services/MainService.h"

#include <cstdint>

namespace Vornhal {

void WorkItem::Register(engine::ComponentRegistry& registry)
{
    registry.Register<WorkItem>("WorkItem");
}

void WorkItem::OnCreated()
{
    desc = Require<engine::Label>("desc");
    textDuration = Require<engine::Label>("textDuration");
    reward = Require<engine::Label>("Reward/reward");
    rewardIcon = Require<engine::Image>("Reward/rewardIcon");
    icon = Require<engine::Image>("icon");
    buttonWork = BindClick(*this, "buttonWork", &WorkItem::OnClickState);
    state = Require<engine::Label>("buttonWork/state");
    if (auto* row = GetComponent<engine::Button>())
        row->AddClickListener([this] { OnClickItem(); });
}

void WorkItem::SetProperty(const WorkProperty& property)
{
    _property = &property;
    if (desc != nullptr)
        desc->SetText(Tr(property.name));
    if (textDuration != nullptr)
        textDuration->SetText(TrFormat("{0} minutes", property.duration));
    if (rewardIcon != nullptr)
        rewardIcon->SetSprite(ResourceManager::GetMoneyIcon(static_cast<MoneyType>(property.awardsType)));
    if (icon != nullptr)
        icon->SetSprite(ResourceManager::GetWorkIcon(property.Index()));
    UpdateReward();
}

void WorkItem::UpdateReward()
{
    const MainService* work = MainService::Instance();
    if (_property == nullptr || reward == nullptr)
        return;
    // Without a service the scale falls back to 1. The text is a snapshot, so a later change of
    // scale shows only after another call.
    reward->SetText("+" + MathEx::FormatLong(_property->GetAward(work != nullptr ? work->WorkScale() : 1), 3));
}

bool WorkItem::IsOwnShift() const
{
    const MainService* work = MainService::Instance();
    // The order matters: CurrentWork is read only once IsWorking has confirmed that a shift runs.
    return work != nullptr && _property != nullptr && work->IsWorking() && work->CurrentWork().id == _property->id;
}

void WorkItem::UpdateState()
{
    const MainService* work = MainService::Instance();
    if (work == nullptr || _property == nullptr)
        return;
    if (!work->IsWorking()) {
        // Undoes the disabling below, which applies while another row's shift runs.
        if (buttonWork != nullptr)
            buttonWork->SetInteractable(true);
        if (state != nullptr)
            state->SetText(Tr("Work"));
        return;
    }
    if (IsOwnShift()) {
        // An unknown elapsed time counts as 0 and so reads "Working". Duration is in minutes: for
        // 30, the text turns to "Receive" at 1800 seconds.
        const double elapsed = work->WorkElapsedSeconds().value_or(0);
        if (state != nullptr)
            state->SetText(Tr(elapsed < _property->duration * 60.0 ? "Working" : "Receive"));
        return;
    }
    if (buttonWork != nullptr)
        buttonWork->SetInteractable(false);
    if (state != nullptr)
        state->SetText(Tr("Work"));
}

void WorkItem::OnClickState()
{
    MainService* work = MainService::Instance();
    if (work == nullptr || _property == nullptr)
        return;
    if (!work->IsWorking()) {
        work->DoWork(_property->id);
        return;
    }
    const auto elapsed = work->WorkElapsedSeconds();
    // Unlike the label, this needs a known elapsed time; a tap before the end does nothing.
    if (IsOwnShift() && elapsed && *elapsed >= _property->duration * 60.0)
        work->RewardWork();
}

void WorkItem::OnClickItem()
{
    if (_property == nullptr)
        return;
    // Sends the shift's table index, not the id that DoWork takes.
    if (NotificationCenter* notices = NotificationCenter::Instance())
        notices->Emit(NoticeEvent::SelectWorkItem, {std::int32_t{_property->Index()}});
}

} // namespace Vornhal
