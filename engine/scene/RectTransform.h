#pragma once

#include "engine/scene/ChangeMark.h"
#include "engine/scene/Geometry.h"

#include <array>
#include <cstdint>

namespace engine {

class GameObject;

// Where an object sits, in reference units (720 x 1280 canvas, origin top left, y down). Every
// GameObject has one. The parent's rect (the canvas for a root) is the frame of reference:
//   anchors   AnchorMin/AnchorMax, fractions of the parent rect, (0,0) top left, (1,1) bottom right;
//   size      added to the span between the anchors: the rect's size when the anchors coincide;
//   pivot     fraction of the own rect, (0,0) top left; scale and rotation turn about it;
//   position  AnchoredPosition, the pivot's offset from the anchor point (the point between the
//             anchors at the pivot's fractions);
//   rotation  degrees about z, counter-clockwise as seen on screen.
// Defaults fill the parent: anchors (0,0)-(1,1), pivot (0.5,0.5), size and position 0, scale 1.
// Values are computed on demand by walking up the parents.
class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : mOwner(owner) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    Vec2 AnchorMin() const { return mAnchorMin; }
    Vec2 AnchorMax() const { return mAnchorMax; }
    Vec2 Pivot() const { return mPivot; }
    Vec2 AnchoredPosition() const { return mAnchoredPosition; }
    Vec2 Size() const { return mSize; }
    Vec2 Scale() const { return mScale; }
    float Rotation() const { return mRotation; }

    void SetAnchors(Vec2 min, Vec2 max) { SetAnchorMin(min); SetAnchorMax(max); }
    void SetAnchorMin(Vec2 v) { ChangeMark::Set(mAnchorMin, v, &mOwner); }
    void SetAnchorMax(Vec2 v) { ChangeMark::Set(mAnchorMax, v, &mOwner); }
    void SetPivot(Vec2 v) { ChangeMark::Set(mPivot, v, &mOwner); }
    void SetAnchoredPosition(Vec2 v) { ChangeMark::Set(mAnchoredPosition, v, &mOwner); }
    void SetSize(Vec2 v) { ChangeMark::Set(mSize, v, &mOwner); }
    void SetScale(Vec2 v) { ChangeMark::Set(mScale, v, &mOwner); }
    void SetScale(float s) { SetScale(Vec2{s, s}); }
    void SetRotation(float degrees) { ChangeMark::Set(mRotation, degrees, &mOwner); }

    // The rect's width and height in own (unscaled) units.
    Vec2 RectSize() const;
    // The own rect in own coordinates, whose origin is the pivot.
    Rect LocalRect() const;
    // The pivot in the parent's coordinates (whose origin is the parent's pivot; the canvas's top
    // left for a root). Setting it moves the anchored position by the difference.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 p);

    // Own coordinates -> canvas (world) coordinates, parents' scale and rotation included.
    Affine2 LocalToWorld() const;
    Vec2 WorldPosition() const;              // the pivot on the canvas
    void SetWorldPosition(Vec2 p);
    std::array<Vec2, 4> WorldCorners() const; // top left, top right, bottom right, bottom left
    Rect WorldRect() const;                   // axis-aligned bounds of the corners
    Vec2 WorldToLocal(Vec2 world) const;
    bool ContainsWorldPoint(Vec2 world) const; // hit test against the (possibly turned) rect

    // While one lives, no transform changes (the tree is being drawn): LocalRect and
    // LocalToWorld are worked out once per object instead of walking up the parents each time.
    class ReadOnlyPass {
    public:
        ReadOnlyPass() { sPass = ++sPasses; }
        ~ReadOnlyPass() { sPass = 0; }
        ReadOnlyPass(const ReadOnlyPass&) = delete;
        ReadOnlyPass& operator=(const ReadOnlyPass&) = delete;
    };

private:
    // The pass running (0: none). One main thread draws; passes never nest.
    static inline std::uint64_t sPass = 0;
    static inline std::uint64_t sPasses = 0;

    Rect ParentLocalRect() const;
    Vec2 AnchorReference(const Rect& parent) const;
    Affine2 ParentToWorld() const;

    GameObject& mOwner;
    Vec2 mAnchorMin{0.f, 0.f};
    Vec2 mAnchorMax{1.f, 1.f};
    Vec2 mPivot{0.5f, 0.5f};
    Vec2 mAnchoredPosition{};
    Vec2 mSize{};
    Vec2 mScale{1.f, 1.f};
    float mRotation = 0.f;
    mutable std::uint64_t mRectPass = 0;
    mutable std::uint64_t mWorldPass = 0;
    mutable Rect mRect{};
    mutable Affine2 mWorld{};
};

} // namespace engine
