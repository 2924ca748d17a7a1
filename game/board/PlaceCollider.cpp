/*
 * Finds the board target under a point by testing the rects of the PlaceCollider components below
 * a root.
 */
#include "game/board/PlaceCollider.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "game/foundation/TransformHelper.h"

namespace Vornhal {

void PlaceCollider::Register(engine::ComponentRegistry& registry)
{
    registry.Register<PlaceCollider>("PlaceCollider").Bind("place", &PlaceCollider::place);
}

bool PlaceCollider::Contains(engine::Vec2 world) const
{
    // A target that is not live is never hit, even when the point lies inside its rect.
    return IsLive() && Transform().ContainsWorldPoint(world);
}

PlaceCollider* PlaceCollider::HitTest(engine::GameObject& root, engine::Vec2 world)
{
    PlaceCollider* hit = nullptr;
    // There is no early exit: a later match replaces an earlier one.
    for (PlaceCollider* target : TransformHelper::SearchComponents<PlaceCollider>(root))
        if (target->Contains(world))
            hit = target;
    return hit;
}

} // namespace Vornhal
