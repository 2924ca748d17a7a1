/*
 * Shows the list of jobs under a banner that follows the running one. The main service owns the
 * job and its clock; the dialog reads them again on a timer while shown, and at once when a job
 * opens or closes. OnInit creates the rows, OnPop restarts the timer and OnHide stops it. Notices
 * reach the dialog from its creation to its destruction, even while it is hidden, so their
 * handlers must cope with rows that do not exist yet.
 */
#include "game/ui/work/WorkDialog.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "game/data/ConfigService.h"
#include "game/data/Texts.h"
#include "game/data/WorkProperty.h"
#include "game/display/ListRow.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimeHelper.h"
#include "game/services/MainService.h"
#include "game/ui/work/WorkItem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vornhal {

namespace {

constexpr engine::Color kRunningTint{255, 255, 255, 255};
constexpr engine::Color kIdleTint{0x8C, 0x8C, 0x8C, 255};

bool Working()
{
    const MainService* work = MainService::Instance();
    return work != nullptr && work->IsWorking();
}

} // namespace

void WorkDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<WorkDialog>(registry, "WorkDialog").Bind("workItem", &WorkDialog::workItem);
}

void WorkDialog::OnDialogCreated()
{
    banner = Require<engine::Image>("Frame/Banner/banner");
    working = RequireChild("Frame/Banner/working");
    textState = Require<engine::Label>("Frame/Banner/working/textState");
    textRest = Require<engine::Label>("Frame/Banner/working/textRest");
    progressSlider = Require<engine::Image>("Frame/Banner/working/Bar/progressSlider");
    workList = Require<engine::ScrollList>("Frame/workList");
    // Subscribed at creation and removed in OnDestroyed; the handlers are bound to this, so every
    // On here needs its matching Off there.
    if (NotificationCenter* notices = NotificationCenter::Instance()) {
        notices->On(NoticeEvent::SelectWorkItem, {this, &WorkDialog::OnSelectWorkItem});
        notices->On(NoticeEvent::OpenWork, {this, &WorkDialog::OnOpenWork});
        notices->On(NoticeEvent::CloseWork, {this, &WorkDialog::OnCloseWork});
    }
}

void WorkDialog::OnDestroyed()
{
    if (NotificationCenter* notices = NotificationCenter::Instance()) {
        notices->Off(NoticeEvent::SelectWorkItem, {this, &WorkDialog::OnSelectWorkItem});
        notices->Off(NoticeEvent::OpenWork, {this, &WorkDialog::OnOpenWork});
        notices->Off(NoticeEvent::CloseWork, {this, &WorkDialog::OnCloseWork});
    }
}

void WorkDialog::OnInit(const DialogArgs&)
{
    const ConfigService* config = ConfigService::Instance();
    engine::GameObject* content = workList != nullptr ? workList->Content() : nullptr;
    if (config == nullptr || content == nullptr)
        return;
    // Rows are appended in table order, and UpdateState later finds a row by its job's Index().
    // The table order therefore has to agree with those indices.
    for (const WorkProperty& property : config->workData.WorkProperties()) {
        auto* row = MakeListRow<WorkItem>(*content, workItem, "WorkItem" + std::to_string(workItems.size()));
        if (row == nullptr)
            return;
        row->SetProperty(property);
        row->UpdateState();
        workItems.push_back(row);
    }
}

void WorkDialog::OnPop(const DialogArgs&)
{
    // Zero makes the next OnFrame refresh at once instead of waiting a whole interval.
    timmer = 0;
    const MainService* work = MainService::Instance();
    // With no job running, the banner keeps the picture it had.
    if (const WorkProperty* running = work != nullptr ? work->CurrentWorkProperty() : nullptr)
        ShowBanner(running->Index());
    TintBanner();
    for (WorkItem* row : workItems)
        row->UpdateReward();
}

void WorkDialog::OnHide()
{
    // OnFrame does nothing at exactly -1, so the refresh rests until OnPop sets the timer again.
    timmer = -1;
}

// A positive timmer counts down by the frame time. A value above -1 and up to 0 means a refresh is
// due, which also starts the next interval.
void WorkDialog::OnFrame(float dt)
{
    if (timmer > 0) {
        timmer -= dt;
    } else if (timmer > -1) {
        timmer = RefreshInterval;
        UpdateState();
    }
}

void WorkDialog::OnOpenWork(const NoticeArgs& args)
{
    // A notice without an index leaves the banner picture alone, but rows and state are still
    // refreshed.
    if (const auto* index = NoticeArg<std::int32_t>(args, 0))
        ShowBanner(*index);
    UpdateRows();
    UpdateState();
}

void WorkDialog::OnCloseWork(const NoticeArgs&)
{
    UpdateRows();
    UpdateState();
}

void WorkDialog::OnSelectWorkItem(const NoticeArgs& args)
{
    const auto* index = NoticeArg<std::int32_t>(args, 0);
    // Selecting a row previews its banner only while nothing runs; otherwise the picture would no
    // longer match the running job's progress.
    if (index != nullptr && !Working())
        ShowBanner(*index);
}

void WorkDialog::ShowBanner(int index)
{
    mBannerIndex = index;
    if (banner != nullptr)
        banner->SetSprite(ResourceManager::GetWorkBanner(index));
}

void WorkDialog::TintBanner()
{
    // The tint depends on whether a job runs, not on which banner is shown, so a previewed job
    // appears darkened.
    if (banner != nullptr)
        banner->SetColor(Working() ? kRunningTint : kIdleTint);
}

void WorkDialog::UpdateRows()
{
    for (WorkItem* row : workItems)
        row->UpdateState();
}

void WorkDialog::UpdateState()
{
    const MainService* work = MainService::Instance();
    // A running job can only come from an existing service, so work is not tested again below.
    const WorkProperty* running = work != nullptr ? work->CurrentWorkProperty() : nullptr;
    if (working != nullptr)
        working->SetActive(running != nullptr);
    if (running != nullptr) {
        // The duration is in minutes and everything below is in seconds. A duration of 2 gives d =
        // 120; at e = 30 the bar is filled to 0.25 and 90 seconds remain.
        const double d = running->duration * 60.0;
        // Whole seconds; a clock set back before the start reads as just started.
        const double e = std::max(0.0, std::trunc(work->WorkElapsedSeconds().value_or(0)));
        // A job of duration 0 goes straight to the finished branch, so e / d never divides by
        // zero.
        if (e < d) {
            if (textState != nullptr)
                textState->SetText(Tr(running->name) + "...");
            if (progressSlider != nullptr)
                progressSlider->SetFillAmount(static_cast<float>(std::min(1.0, e / d)));
            if (textRest != nullptr)
                textRest->SetText(TimeHelper::SecondToTime(static_cast<std::int32_t>(d - e), false));
        } else {
            if (textState != nullptr)
                textState->SetText(Tr("Receivable"));
            if (progressSlider != nullptr)
                progressSlider->SetFillAmount(1);
            if (textRest != nullptr)
                textRest->SetText("00:00:00");
            // The finished job's row is refreshed here because reaching the end is noticed by this
            // timer, without waiting for a notice. A negative index turns into a huge unsigned
            // value and fails the bounds test.
            const auto row = static_cast<std::size_t>(running->Index());
            if (row < workItems.size())
                workItems[row]->UpdateState();
        }
    }
    // Outside the branch above, so the banner is darkened again once no job is left.
    TintBanner();
}

} // namespace Vornhal
