/*
 * Binds a canvas group's fields to their scene keys and decides whether an object may take input
 * by walking up its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

void CanvasGroup::Register(ComponentRegistry& registry)
{
    registry.Register<CanvasGroup>("CanvasGroup")
        .Bind("alpha", &CanvasGroup::mAlpha)
        .Bind("interactable", &CanvasGroup::mInteractable)
        .Bind("blocksRaycasts", &CanvasGroup::mBlocksRaycasts);
}

bool GroupsAllowInteraction(const GameObject& object)
{
    // The object's own groups count too, and one blocking group decides: no other group can lift
    // it.
    for (const GameObject* o = &object; o != nullptr; o = o->Parent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->IsLive() && !g->mInteractable)
                return false;
    return true;
}

} // namespace engine
