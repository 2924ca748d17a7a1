#pragma once

#include "game/display/Dialog.h"
#include "game/foundation/NoticeHandler.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class Label;
class ScrollList;
class Slider;
class Toggle;
} // namespace engine

namespace Vornhal {

class DayItem;
class MissionItem;
struct TaskProperty;

// The missions dialog: the seven-day sign-in strip with its sign button (a sign-in costs one
// completed video) and bar, and the daily and achievement lists behind two tabs, sorted with the
// collectable missions on top. Type "MissionDialog"; property missionItem, the row template.
class MissionDialog : public Dialog {
public:
    static constexpr const char* DefaultRowTemplate = "Prefabs/Dialogs/Mission/MissionItem";
    static constexpr engine::Vec2 TagOffset{-20, 0};

    static void Register(engine::ComponentRegistry& registry);

    void OnToggleDaily(bool isOn);
    void OnToggleAchieve(bool isOn);
    void OnToggleExchange(bool isOn);
    void OnMissionSort(const NoticeArgs& args);
    void OnMissionUpdate(const NoticeArgs& args);
    void OnUpdateRedTag(const NoticeArgs& args);
    void OnClickSign();
    void UpdateItem(int index);
    void UpdateSignState();
    void UpdateMissionsState();

    // The bar's value for S sign-ins ever, today signed or not.
    static float SignProgress(int signTimes, bool signedToday);

    std::string missionItem = DefaultRowTemplate;

protected:
    void OnDialogCreated() override;
    void OnInit(const DialogArgs& args) override;
    void OnPop(const DialogArgs& args) override;
    void OnDestroyed() override;

private:
    using Rows = std::map<int, MissionItem*>;

    void InitDays();
    void CreateRows(const std::vector<const TaskProperty*>& missions, engine::ScrollList* list, Rows& rows);
    static void SortList(Rows& rows);
    void SortDaily() { SortList(dailyItems); }
    void SortAchievements() { SortList(achievementItems); }
    void ShowList(bool daily);

    std::vector<DayItem*> dayItems;
    engine::Button* buttonSign = nullptr;
    engine::Label* textSign = nullptr;
    engine::Slider* progress = nullptr;
    engine::ScrollList* dailyList = nullptr;
    engine::ScrollList* achievementList = nullptr;
    engine::Animator* buttonEffect = nullptr;
    engine::Toggle* toggleDaily = nullptr;
    engine::Toggle* toggleAchievement = nullptr;
    engine::GameObject* dailyTag = nullptr;
    engine::GameObject* achievementTag = nullptr;
    Rows dailyItems;
    Rows achievementItems;
    bool mRegistered = false;
};

} // namespace Vornhal
