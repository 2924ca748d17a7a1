#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Opacity for a whole subtree, and whether it takes pointer input (interactable) or is even hit
// (blocksRaycasts). Type "CanvasGroup": alpha (0..1), interactable, blocksRaycasts.
class CanvasGroup final : public Component {
public:
    float mAlpha = 1.f;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
};

// False when a live CanvasGroup at or above `object` is not interactable.
bool GroupsAllowInteraction(const GameObject& object);

} // namespace engine
