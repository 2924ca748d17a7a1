/*
 * Resolves anchors, pivot, size, scale and rotation into rects and matrices by asking the parent's
 * transform, which asks its own, up to the root, where the canvas stands in. LocalRect and
 * LocalToWorld keep their results during a read-only pass, and the world-space queries build on
 * them. The position setters run the same steps backwards and end in the anchored position.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

Rect RectTransform::ParentLocalRect() const
{
    if (const GameObject* parent = mOwner.Parent())
        return parent->Transform().LocalRect();
    // A root's frame starts at the canvas's top left, not at a pivot, so its minimum is (0, 0).
    return {0.f, 0.f, kReferenceCanvasSize.x, kReferenceCanvasSize.y};
}

Affine2 RectTransform::ParentToWorld() const
{
    if (const GameObject* parent = mOwner.Parent())
        return parent->Transform().LocalToWorld();
    return {};
}

Vec2 RectTransform::RectSize() const
{
    const Rect parent = ParentLocalRect();
    // In a 720 wide parent, anchors 0 and 1 with size -40 give a width of 680.
    return Vec2{parent.width, parent.height} * (mAnchorMax - mAnchorMin) + mSize;
}

Rect RectTransform::LocalRect() const
{
    // Pass numbers only count up, so a rect stamped in an earlier pass never matches.
    if (sPass != 0 && mRectPass == sPass)
        return mRect;
    const Vec2 size = RectSize();
    const Rect r{-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y};
    if (sPass != 0)
        mRect = r, mRectPass = sPass;
    return r;
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const
{
    const Vec2 origin = parent.Min();
    const Vec2 extent{parent.width, parent.height};
    const Vec2 lo = origin + extent * mAnchorMin;
    const Vec2 hi = origin + extent * mAnchorMax;
    // Stretched over a parent spanning -360 to 360, pivot 0.5 gives 0.
    return lo + (hi - lo) * mPivot;
}

Vec2 RectTransform::LocalPosition() const
{
    return AnchorReference(ParentLocalRect()) + mAnchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 p)
{
    SetAnchoredPosition(p - AnchorReference(ParentLocalRect()));
}

Affine2 RectTransform::LocalToWorld() const
{
    if (sPass != 0 && mWorldPass == sPass)
        return mWorld;
    const Affine2 m = ParentToWorld() * Affine2::Compose(LocalPosition(), mRotation, mScale);
    if (sPass != 0)
        mWorld = m, mWorldPass = sPass;
    return m;
}

Vec2 RectTransform::WorldPosition() const
{
    return ParentToWorld().Apply(LocalPosition());
}

void RectTransform::SetWorldPosition(Vec2 p)
{
    SetLocalPosition(ParentToWorld().Inverse().Apply(p));
}

std::array<Vec2, 4> RectTransform::WorldCorners() const
{
    const Affine2 m = LocalToWorld();
    const Rect r = LocalRect();
    return {m.Apply(r.Min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.Max()), m.Apply({r.x, r.y + r.height})};
}

Rect RectTransform::WorldRect() const
{
    const auto corners = WorldCorners();
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const
{
    return LocalToWorld().Inverse().Apply(world);
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const
{
    // Testing in own coordinates keeps out the empty corners that WorldRect includes for a turned
    // rect.
    return LocalRect().Contains(WorldToLocal(world));
}

} // namespace engine
