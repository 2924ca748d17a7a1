#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"

namespace engine {

class ObjectTree;

// A 2-D shape on a world object for point queries (world space is the canvas space; the view
// maps it to pixels). Centred on the object's rect plus `offset`, in its own units, so it turns
// and scales with the object.
class Collider2D : public Component {
public:
    bool ContainsWorldPoint(Vec2 world) const;
    Vec2 mOffset{};

protected:
    virtual bool ContainsLocal(Vec2 p) const = 0;
};

// Type "BoxCollider2D": size [w, h] (0 0: the object's rect), offset [x, y].
class BoxCollider2D final : public Collider2D {
public:
    Vec2 mSize{};

protected:
    bool ContainsLocal(Vec2 p) const override;
};

// Type "CircleCollider2D": radius, offset [x, y].
class CircleCollider2D final : public Collider2D {
public:
    float mRadius = 0.f;

protected:
    bool ContainsLocal(Vec2 p) const override;
};

// The topmost (last in hierarchy order) live collider containing the world point, none if none.
Collider2D* QueryPoint(const ObjectTree& tree, Vec2 world);

} // namespace engine
