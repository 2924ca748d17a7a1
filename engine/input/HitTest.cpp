/*
 * Finds the object under a point by walking the tree in drawing order, parents before children and
 * earlier siblings before later ones. Each match overwrites the last, so the one left at the end
 * is the topmost.
 */
#include "engine/input/HitTest.h"

#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clipper.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

void Visit(GameObject& object, Vec2 point, GameObject*& hit)
{
    if (!object.ActiveInHierarchy())
        return;
    // All components are checked before any graphic counts, so a group that lets raycasts through
    // hides its object and whole subtree wherever it stands in the component list.
    bool clips = false;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.IsLive())
            continue;
        if (const auto* group = dynamic_cast<const CanvasGroup*>(&c); group != nullptr && !group->mBlocksRaycasts)
            return;
        clips = clips || ClipsChildren(c);
    }
    const bool inside = object.Transform().ContainsWorldPoint(point);
    for (std::size_t i = 0; i < object.ComponentCount() && inside; ++i) {
        Component& c = object.ComponentAt(i);
        const auto* graphic = dynamic_cast<const Graphic*>(&c);
        if (graphic != nullptr && c.IsLive() && graphic->RaycastTarget()) {
            hit = &object;
            break;
        }
    }
    // Without a clipper the children are still visited when the point is outside this object,
    // since they may reach beyond its rect.
    if (clips && !inside)
        return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Visit(object.Child(i), point, hit);
}

} // namespace

bool ClipsChildren(const Component& component)
{
    const auto* clipper = ComponentCast<const Clipper>(component);
    return clipper != nullptr && component.IsLive() && clipper->ClipsChildren();
}

GameObject* HitTest(const ObjectTree& tree, Vec2 point)
{
    GameObject* hit = nullptr;
    for (std::size_t i = 0; i < tree.RootCount(); ++i)
        Visit(tree.Root(i), point, hit);
    return hit;
}

} // namespace engine
