#pragma once

#include "engine/scene/Component.h"

namespace engine {
class ComponentRegistry;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

// One day tile of the seven-day sign-in strip: its reward, a tick once signed, and the light on
// the day that the next sign-in claims. Type "DayItem".
class DayItem : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    // The day of the cycle, 0 … 6: takes that check-in row's reward and shows the state.
    int Index() const { return _index; }
    void SetIndex(int index);

    // Signed (grey icon, tick) or open, and lit when it is the next day to claim.
    void UpdateState();

    bool LooksSigned() const;
    bool IsLit() const;

protected:
    void OnCreated() override;

private:
    engine::Image* icon = nullptr;
    engine::GameObject* tick = nullptr;
    engine::GameObject* lightEffect = nullptr;
    engine::Label* textDay = nullptr;
    engine::Label* textAmount = nullptr;
    int _index = 0;
};

} // namespace Vornhal
