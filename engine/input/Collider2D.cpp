#include "engine/input/Collider2D.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <cmath>

namespace engine {

namespace {

void Visit(GameObject& object, Vec2 world, Collider2D*& found)
{
    if (!object.ActiveInHierarchy())
        return;
    for (Collider2D* c : object.GetComponents<Collider2D>())
        if (c->IsLive() && c->ContainsWorldPoint(world))
            found = c;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Visit(object.Child(i), world, found);
}

} // namespace

bool Collider2D::ContainsWorldPoint(Vec2 world) const
{
    return ContainsLocal(Transform().WorldToLocal(world) - Transform().LocalRect().Center() - mOffset);
}

bool BoxCollider2D::ContainsLocal(Vec2 p) const
{
    Vec2 size = mSize;
    if (size.x <= 0.f || size.y <= 0.f)
        size = Transform().RectSize();
    return std::abs(p.x) <= size.x * 0.5f && std::abs(p.y) <= size.y * 0.5f;
}

bool CircleCollider2D::ContainsLocal(Vec2 p) const
{
    return p.x * p.x + p.y * p.y <= mRadius * mRadius;
}

Collider2D* QueryPoint(const ObjectTree& tree, Vec2 world)
{
    Collider2D* found = nullptr;
    for (std::size_t i = 0; i < tree.RootCount(); ++i)
        Visit(tree.Root(i), world, found);
    return found;
}

} // namespace engine
