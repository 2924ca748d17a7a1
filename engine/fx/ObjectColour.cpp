/*
 * Reads an object's alpha from the first component that has one, but writes alpha and tint to
 * every component that has one, so components with different alphas read as the first and become
 * equal at the next write.
 */
#include "engine/fx/ObjectColour.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

float ObjectAlpha(const GameObject& object)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (const auto alpha = object.ComponentAt(i).Alpha())
            return *alpha;
    return 1.f;
}

void SetObjectAlpha(const GameObject& object, float alpha)
{
    // An alpha of 1.3 reaches the components as 1, and -0.2 as 0.
    alpha = std::clamp(alpha, 0.f, 1.f);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.Alpha())
            component.SetAlpha(alpha);
    }
}

void SetObjectTint(const GameObject& object, Color tint)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.Tint())
            component.SetTint(tint);
    }
}

} // namespace engine
