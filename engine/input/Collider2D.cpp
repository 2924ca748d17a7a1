/*
 * Answers two questions about collider shapes in opposite directions: a point query brings the
 * world point into the collider's own space and tests the exact shape there, while an overlap test
 * takes both outlines out to world space and compares them as convex polygons. Shapes supply only
 * their local test and outline; the base class adds rect centre and offset in both directions, and
 * the two must stay inverses.
 */
#include "engine/input/Collider2D.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void Visit(GameObject& object, Vec2 world, Collider2D*& found)
{
    if (!object.ActiveInHierarchy())
        return;
    // A match overwrites the one before, and children come after their parent, so the last
    // collider in hierarchy order wins.
    for (Collider2D* c : object.GetComponents<Collider2D>())
        if (c->IsLive() && c->ContainsWorldPoint(world))
            found = c;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Visit(object.Child(i), world, found);
}

// Separating axis test of two convex outlines: apart when some edge's normal splits them.
bool Separated(const std::vector<Vec2>& a, const std::vector<Vec2>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only the edges of `a` give axes, so Overlap calls this both ways round. The axis need
        // not have length 1, as both projections scale alike.
        const Vec2 edge = a[(i + 1) % a.size()] - a[i];
        const Vec2 axis{-edge.y, edge.x};
        auto project = [&](const std::vector<Vec2>& outline, float& low, float& high) {
            low = high = outline[0].x * axis.x + outline[0].y * axis.y;
            for (const Vec2& p : outline) {
                const float t = p.x * axis.x + p.y * axis.y;
                low = std::min(low, t);
                high = std::max(high, t);
            }
        };
        float aLow = 0.f, aHigh = 0.f, bLow = 0.f, bHigh = 0.f;
        project(a, aLow, aHigh);
        project(b, bLow, bHigh);
        // Strict comparisons make touching count as overlap: for boxes spanning x 0 to 10 and 10
        // to 20, the edge (0, 10) gives axis (-10, 0) and ranges -100..0 and -200..-100, which
        // meet at -100.
        if (aHigh < bLow || bHigh < aLow)
            return true;
    }
    return false;
}

} // namespace

std::vector<Vec2> Collider2D::WorldOutline() const
{
    const Affine2 toWorld = Transform().LocalToWorld();
    const Vec2 centre = Transform().LocalRect().Center() + mOffset;
    std::vector<Vec2> outline = LocalOutline();
    for (Vec2& p : outline)
        p = toWorld.Apply(p + centre);
    return outline;
}

bool Overlap(const Collider2D& a, const Collider2D& b)
{
    const auto outlineA = a.WorldOutline();
    const auto outlineB = b.WorldOutline();
    return !Separated(outlineA, outlineB) && !Separated(outlineB, outlineA);
}

bool Collider2D::ContainsWorldPoint(Vec2 world) const
{
    return ContainsLocal(Transform().WorldToLocal(world) - Transform().LocalRect().Center() - mOffset);
}

Vec2 BoxCollider2D::Size() const
{
    // One side at zero or below is enough to drop both: a size of 50 by 0 takes the whole rect,
    // not its height alone.
    return mSize.x <= 0.f || mSize.y <= 0.f ? Transform().RectSize() : mSize;
}

bool BoxCollider2D::ContainsLocal(Vec2 p) const
{
    const Vec2 size = Size();
    return std::abs(p.x) <= size.x * 0.5f && std::abs(p.y) <= size.y * 0.5f;
}

std::vector<Vec2> BoxCollider2D::LocalOutline() const
{
    const Vec2 half = Size() * 0.5f;
    return {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
}

bool CircleCollider2D::ContainsLocal(Vec2 p) const
{
    return p.x * p.x + p.y * p.y <= mRadius * mRadius;
}

std::vector<Vec2> CircleCollider2D::LocalOutline() const
{
    // Corners outside the circle by a little, so that the outline holds the whole circle.
    constexpr int kCorners = 24;
    constexpr float kPi = 3.14159265358979f;
    // The middle of each edge is the point nearest the centre, at reach * cos(pi / 24), so this
    // puts it exactly on the circle. Radius 100 gives corners at about 100.86.
    const float reach = mRadius / std::cos(kPi / kCorners);
    std::vector<Vec2> outline;
    outline.reserve(kCorners);
    for (int i = 0; i < kCorners; ++i) {
        const float angle = 2.f * kPi * static_cast<float>(i) / kCorners;
        outline.push_back({reach * std::cos(angle), reach * std::sin(angle)});
    }
    return outline;
}

Collider2D* QueryPoint(const ObjectTree& tree, Vec2 world)
{
    Collider2D* found = nullptr;
    for (std::size_t i = 0; i < tree.RootCount(); ++i)
        Visit(tree.Root(i), world, found);
    return found;
}

} // namespace engine
