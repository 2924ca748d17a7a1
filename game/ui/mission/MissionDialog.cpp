/*
 * Runs the sign-in strip and the two mission lists, with the mission service holding the real
 * state and the widgets only mirroring it. OnInit fills the day tiles, opens the daily tab and
 * subscribes to the mission notices; OnPop then brings rows, order, red tags and sign button up to
 * date. The rows of a tab are created when it is first shown and kept in a map by mission id.
 * Later changes arrive as notices, which refresh and sort the rows, or through the callback of the
 * sign-in video.
 */
#include "game/ui/mission/MissionDialog.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdsManager.h"
#include "game/data/ConfigService.h"
#include "game/data/Texts.h"
#include "game/display/ListRow.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/UIHelper.h"
#include "game/services/MissionService.h"
#include "game/ui/mission/DayItem.h"
#include "game/ui/mission/MissionItem.h"

#include <algorithm>
#include <cstdint>

namespace Vornhal {

void MissionDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<MissionDialog>(registry, "MissionDialog").Bind("missionItem", &MissionDialog::missionItem);
}

// The bar has six gaps between seven tiles, so the first sign-in of a cycle gives 0 and the fourth
// gives 3 / 6 = 0.5. Multiples of 7 are ambiguous: 7 sign-ins give 1 while today is the signed
// day, and 0 from the next day, when a new cycle starts. No sign-ins at all give 0.
float MissionDialog::SignProgress(int signTimes, bool signedToday)
{
    const int k = signTimes % 7;
    if (k > 0)
        return static_cast<float>(k - 1) / 6.f;
    return signedToday && signTimes > 0 ? 1.f : 0.f;
}

void MissionDialog::OnDialogCreated()
{
    // A tile that was not found stays in the vector as null, so that position i still means day i;
    // users of dayItems therefore test each entry.
    for (int i = 0; i < 7; ++i)
        dayItems.push_back(Require<DayItem>("Frame/Strip/DayItem" + std::to_string(i)));
    progress = Require<engine::Slider>("Frame/Strip/progress");
    buttonSign = Require<engine::Button>("Frame/buttonSign");
    textSign = Require<engine::Label>("Frame/buttonSign/textSign");
    buttonEffect = Require<engine::Animator>("Frame/buttonEffect");
    toggleDaily = Require<engine::Toggle>("Frame/Tabs/toggleDaily");
    toggleAchievement = Require<engine::Toggle>("Frame/Tabs/toggleAchievement");
    dailyTag = RequireChild("Frame/Tabs/toggleDaily/Off/tagAnchor");
    achievementTag = RequireChild("Frame/Tabs/toggleAchievement/Off/tagAnchor");
    dailyList = Require<engine::ScrollList>("Frame/dailyList");
    achievementList = Require<engine::ScrollList>("Frame/achievementList");

    if (buttonSign != nullptr)
        buttonSign->AddClickListener([this] { OnClickSign(); });
    if (toggleDaily != nullptr)
        toggleDaily->AddChangeListener([this](bool isOn) { OnToggleDaily(isOn); });
    if (toggleAchievement != nullptr)
        toggleAchievement->AddChangeListener([this](bool isOn) { OnToggleAchieve(isOn); });
}

void MissionDialog::OnInit(const DialogArgs&)
{
    InitDays();
    if (toggleDaily != nullptr)
        toggleDaily->SetIsOn(true, false);
    // Called directly so that the daily rows are built and shown without depending on the toggle
    // to report a change.
    OnToggleDaily(true);
    if (NotificationCenter* notices = NotificationCenter::Instance()) {
        notices->On(NoticeEvent::MissionSort, {this, &MissionDialog::OnMissionSort});
        notices->On(NoticeEvent::MissionUpdate, {this, &MissionDialog::OnMissionUpdate});
        mRegistered = true;
    }
}

// Only the daily list is sorted here. Achievement rows are sorted when they are created and again
// by the sort notices.
void MissionDialog::OnPop(const DialogArgs&)
{
    UpdateMissionsState();
    SortDaily();
    OnUpdateRedTag({});
    UpdateSignState();
}

void MissionDialog::OnDestroyed()
{
    // The subscriptions are made in OnInit, so a dialog destroyed before that has nothing to take
    // back.
    if (!mRegistered)
        return;
    if (NotificationCenter* notices = NotificationCenter::Instance()) {
        notices->Off(NoticeEvent::MissionSort, {this, &MissionDialog::OnMissionSort});
        notices->Off(NoticeEvent::MissionUpdate, {this, &MissionDialog::OnMissionUpdate});
    }
}

void MissionDialog::InitDays()
{
    for (std::size_t i = 0; i < dayItems.size(); ++i)
        if (dayItems[i] != nullptr)
            dayItems[i]->SetIndex(static_cast<int>(i));
}

// Rows are numbered by the map's size, so names go on from any rows already there. If the template
// gives no row, the loop stops, as the same template would be used for the remaining missions; the
// rows made so far are kept.
void MissionDialog::CreateRows(const std::vector<const TaskProperty*>& missions, engine::ScrollList* list, Rows& rows)
{
    engine::GameObject* content = list != nullptr ? list->Content() : nullptr;
    if (content == nullptr)
        return;
    for (const TaskProperty* mission : missions) {
        auto* row = MakeListRow<MissionItem>(*content, missionItem, "MissionItem" + std::to_string(rows.size()));
        if (row == nullptr)
            return;
        row->SetMissionProperty(*mission);
        // The id is the key, so ids must be unique within a list: a second row with the same id
        // would replace the first here and no longer be updated or sorted.
        rows[mission->id] = row;
    }
}

// The map yields rows by ascending id and the sort is stable, so rows with equal keys stay in id
// order. Ids 1, 2, 3 with keys 2, 1, 1 end up as 2, 3, 1. The ranks become sibling indices, which
// takes for granted that the content holds nothing but these rows.
void MissionDialog::SortList(Rows& rows)
{
    std::vector<MissionItem*> sorted;
    for (const auto& [id, row] : rows)
        sorted.push_back(row);
    std::ranges::stable_sort(sorted, {}, [](const MissionItem* row) { return row->SortIndex(); });
    for (std::size_t rank = 0; rank < sorted.size(); ++rank)
        sorted[rank]->Object().SetSiblingIndex(static_cast<int>(rank));
}

void MissionDialog::ShowList(bool daily)
{
    if (dailyList != nullptr)
        dailyList->Object().SetActive(daily);
    if (achievementList != nullptr)
        achievementList->Object().SetActive(!daily);
}

void MissionDialog::OnToggleDaily(bool isOn)
{
    // Switching tabs also reports the tab that went off; only the one that went on may choose the
    // list.
    if (!isOn)
        return;
    const ConfigService* config = ConfigService::Instance();
    // An empty map means not built yet, so returning to the tab reuses its rows, and a missing
    // config is tried again next time.
    if (dailyItems.empty() && config != nullptr)
        CreateRows(config->taskData.DailyProperties(), dailyList, dailyItems);
    ShowList(true);
}

void MissionDialog::OnToggleAchieve(bool isOn)
{
    if (!isOn)
        return;
    const ConfigService* config = ConfigService::Instance();
    if (achievementItems.empty() && config != nullptr) {
        CreateRows(config->taskData.AchieveProperties(), achievementList, achievementItems);
        // Opening this tab does not pass through OnPop, so new rows have to be put in order here.
        SortAchievements();
    }
    ShowList(false);
}

// True selects the daily tab and false the achievement tab; unlike the two toggle handlers, false
// is a choice here and not ignored.
void MissionDialog::OnToggleExchange(bool isOn)
{
    engine::Toggle* tab = isOn ? toggleDaily : toggleAchievement;
    if (tab != nullptr)
        tab->SetIsOn(true, false);
    if (isOn)
        OnToggleDaily(true);
    else
        OnToggleAchieve(true);
}

// The type may come as a plain 32-bit integer, as MissionItem sends it, or as the enum. A value
// that matches neither list sorts both, and the red tags are refreshed in every case because a
// collected reward can clear one.
void MissionDialog::OnMissionSort(const NoticeArgs& args)
{
    int type = 0;
    if (const auto* number = NoticeArg<std::int32_t>(args, 0))
        type = *number;
    else if (const auto* mission = NoticeArg<MissionType>(args, 0))
        type = static_cast<int>(*mission);
    if (type == static_cast<int>(MissionType::Achievement)) {
        SortAchievements();
    } else if (type == static_cast<int>(MissionType::Daily)) {
        SortDaily();
    } else {
        SortDaily();
        SortAchievements();
    }
    OnUpdateRedTag({});
}

void MissionDialog::OnMissionUpdate(const NoticeArgs& args)
{
    // A hidden dialog skips the work, since OnPop reads everything again when it is shown.
    if (!Object().ActiveInHierarchy())
        return;
    UpdateMissionsState();
    OnMissionSort(args);
}

void MissionDialog::OnUpdateRedTag(const NoticeArgs&)
{
    const MissionService* missions = MissionService::Instance();
    if (missions == nullptr)
        return;
    if (dailyTag != nullptr)
        UIHelper::ShowRedTag(*dailyTag, missions->HasDailyReward(), TagOffset);
    if (achievementTag != nullptr)
        UIHelper::ShowRedTag(*achievementTag, missions->HasAchieveReward(), TagOffset);
}

// A list whose tab has not been opened has an empty map and adds nothing here.
void MissionDialog::UpdateMissionsState()
{
    for (auto* rows : {&dailyItems, &achievementItems})
        for (const auto& [id, row] : *rows)
            row->UpdateState();
}

void MissionDialog::UpdateSignState()
{
    const MissionService* missions = MissionService::Instance();
    if (missions == nullptr)
        return;
    const bool signedToday = missions->mSignedToday;
    if (buttonSign != nullptr)
        buttonSign->SetInteractable(!signedToday);
    if (textSign != nullptr)
        textSign->SetText(Tr(signedToday ? "Signed" : "Sign"));
    if (buttonEffect != nullptr)
        buttonEffect->Play(signedToday ? "Stop" : "Flow");
    if (progress != nullptr)
        progress->SetValue(SignProgress(missions->SignTimes(), signedToday), false);
}

void MissionDialog::UpdateItem(int index)
{
    // Refuses negative and too large indices, and tiles that were not found.
    if (index >= 0 && index < static_cast<int>(dayItems.size()) && dayItems[index] != nullptr)
        dayItems[index]->UpdateState();
}

void MissionDialog::OnClickSign()
{
    AdsManager* ads = AdsManager::Instance();
    const MissionService* missions = MissionService::Instance();
    if (ads == nullptr || missions == nullptr || missions->mSignedToday)
        return;
    // The video ends later, when the dialog may be gone. The callback holds a handle instead of
    // this, and Get then returns null.
    engine::Handle<MissionDialog> self(this);
    ads->ShowVideo(
        [self](bool success) {
            MissionService* service = MissionService::Instance();
            // One sign-in a day, however many videos end: the service itself does not refuse.
            if (!success || service == nullptr || service->mSignedToday)
                return;
            // Signs through the service before looking at the dialog, so a finished video counts
            // even if the dialog was closed meanwhile.
            service->TakeSign();
            if (MissionDialog* dialog = self.Get()) {
                dialog->UpdateSignState();
                // SignTimes now includes this sign-in, hence the - 1: the 8th gives 7 % 7 = 0, the
                // first tile of the second cycle. Only this tile is refreshed.
                dialog->UpdateItem((service->SignTimes() - 1) % 7);
            }
        },
        true);
}

} // namespace Vornhal
