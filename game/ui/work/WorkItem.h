#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Button;
class ComponentRegistry;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

struct WorkProperty;

// One shift of the work dialog's list: its name, duration and reward, and the button that starts
// it or collects it when done. A tap on the row previews its banner. Type "WorkItem".
class WorkItem : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    // The row's shift (a row of the work table, which outlives the row); shows it at once.
    const WorkProperty* Property() const { return _property; }
    void SetProperty(const WorkProperty& property);

    // The reward at the present work scale.
    void UpdateReward();
    // "Work", "Working" or "Receive", by the running shift.
    void UpdateState();

    void OnClickState();
    void OnClickItem();

protected:
    void OnCreated() override;

private:
    // The running shift is this row's.
    bool IsOwnShift() const;

    engine::Label* desc = nullptr;
    engine::Label* reward = nullptr;
    engine::Label* state = nullptr;
    engine::Label* textDuration = nullptr;
    engine::Button* buttonWork = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* rewardIcon = nullptr;
    const WorkProperty* _property = nullptr;
};

} // namespace Vornhal
