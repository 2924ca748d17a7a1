#pragma once

#include "engine/scene/Component.h"

#include <functional>

namespace engine {
class Button;
class ComponentRegistry;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

struct AssistantProperty;

// One head in the assistant dialog's row of heads: black with its unlock condition until the
// assistant is unlocked, then selectable; a red tag while it is new. Type "AssistantItem".
class AssistantItem : public engine::Component {
public:
    static constexpr engine::Vec2 TagOffset{0, 0};

    static void Register(engine::ComponentRegistry& registry);

    // The row's assistant (a row of the assistant table, which outlives the row); shows it.
    const AssistantProperty* Property() const { return _Property; }
    void SetProperty(const AssistantProperty& property);

    void UpdateState();
    void OnClickSelected();
    // Whether the assistant's condition is met now.
    bool IsUnlocked() const;

    // Called with this head when the player picks it.
    std::function<void(AssistantItem&)> OnSelected;

protected:
    void OnCreated() override;

private:
    engine::Image* spriteHead = nullptr;
    engine::Label* textCondition = nullptr;
    engine::Button* buttonSelect = nullptr;
    engine::GameObject* tagAnchor = nullptr;
    const AssistantProperty* _Property = nullptr;
};

} // namespace Vornhal
