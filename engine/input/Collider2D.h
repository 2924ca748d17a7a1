#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"

#include <vector>

namespace engine {

class ObjectTree;

// A 2-D shape on a world object for point queries (world space is the canvas space; the view
// maps it to pixels). Centred on the object's rect plus `offset`, in its own units, so it turns
// and scales with the object.
class Collider2D : public Component {
public:
    bool ContainsWorldPoint(Vec2 world) const;
    // The shape on the canvas as a convex outline, corners in order (a circle as a 24-gon).
    std::vector<Vec2> WorldOutline() const;
    Vec2 mOffset{};

protected:
    virtual bool ContainsLocal(Vec2 p) const = 0;
    // The outline around the shape's own centre, in its units.
    virtual std::vector<Vec2> LocalOutline() const = 0;
};

// Type "BoxCollider2D": size [w, h] (0 0: the object's rect), offset [x, y].
class BoxCollider2D final : public Collider2D {
public:
    Vec2 mSize{};

protected:
    bool ContainsLocal(Vec2 p) const override;
    std::vector<Vec2> LocalOutline() const override;

private:
    Vec2 Size() const;
};

// Type "CircleCollider2D": radius, offset [x, y].
class CircleCollider2D final : public Collider2D {
public:
    float mRadius = 0.f;

protected:
    bool ContainsLocal(Vec2 p) const override;
    std::vector<Vec2> LocalOutline() const override;
};

// Whether two colliders' shapes share any point (touching counts).
bool Overlap(const Collider2D& a, const Collider2D& b);

// The topmost (last in hierarchy order) live collider containing the world point, none if none.
Collider2D* QueryPoint(const ObjectTree& tree, Vec2 world);

} // namespace engine
