#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Button;
class ComponentRegistry;
class Image;
class Label;
class Slider;
} // namespace engine

namespace Vornhal {

struct TaskProperty;

// One row of the missions dialog's lists: a daily mission or an achievement with its progress,
// its reward and the collect button. Type "MissionItem" on the row template's root.
class MissionItem : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    // The row's mission (a row of the task table, which outlives the row); shows it at once.
    const TaskProperty* MissionProperty() const { return _missionProperty; }
    void SetMissionProperty(const TaskProperty& mission);

    // Progress, description and the button's state from the mission service.
    void UpdateState();
    // Collects the mission when it is complete; otherwise a toast says it is not.
    void OnClickReceive();

    // The list's sort key: collectable first, then unfinished, then received.
    int SortIndex() const;

protected:
    void OnCreated() override;

private:
    engine::Label* description = nullptr;
    engine::Label* rewardValue = nullptr;
    engine::Label* textReceive = nullptr;
    engine::Label* progressValue = nullptr;
    engine::Image* iconReward = nullptr;
    engine::Image* bg = nullptr;
    engine::Slider* missionProgress = nullptr;
    engine::Button* buttonReceive = nullptr;
    const TaskProperty* _missionProperty = nullptr;
};

} // namespace Vornhal
