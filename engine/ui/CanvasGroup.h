#pragma once

#include "engine/scene/ChangeMark.h"
#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry;

// Opacity for a whole subtree, and whether it takes pointer input (interactable) or is even hit
// (blocksRaycasts). Type "CanvasGroup": alpha (0..1), interactable, blocksRaycasts.
class CanvasGroup final : public Component {
public:
    static void Register(ComponentRegistry& registry);

    float Opacity() const { return mAlpha; }
    void SetOpacity(float alpha) { SetDrawn(mAlpha, alpha); }

    bool mInteractable = true;
    bool mBlocksRaycasts = true;

private:
    float mAlpha = 1.f;
};

// False when a live CanvasGroup at or above `object` is not interactable.
bool GroupsAllowInteraction(const GameObject& object);

} // namespace engine
