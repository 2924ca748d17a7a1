/*
 * Scrolls a content node by shifting it against its viewport. Dragging, the wheel, inertia and
 * ScrollToChild all go through SetOffset, which clamps the offset and lays the rows out again at
 * once. ApplyLayout measures the content length that MaxOffset depends on, then moves the content
 * by the negative offset. Drag events build up mVelocity, and OnLateFrame uses it after the
 * release until it gets slow or reaches an end.
 */
#include "engine/ui/ScrollList.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kStopSpeed = 5.f; // units per second: inertia ends below this

} // namespace

void ScrollList::Register(ComponentRegistry& registry)
{
    registry.Register<ScrollList>("ScrollList")
        .Bind("vertical", &ScrollList::mVertical)
        .Bind("content", &ScrollList::mContentPath)
        .Bind("spacing", &ScrollList::mSpacing)
        .Bind("padding", &ScrollList::mPadding)
        .Bind("inertia", &ScrollList::mInertia)
        .Bind("decelerationRate", &ScrollList::mDeceleration)
        .Bind("wheelStep", &ScrollList::mWheelStep);
}

void ScrollList::OnCreated()
{
    mContent = RequireChild(mContentPath);
    // Staying below 1 guarantees that the inertia speed shrinks over time.
    mDeceleration = std::clamp(mDeceleration, 0.f, 0.999f);
    ApplyLayout();
}

float ScrollList::ViewLength() const
{
    const Vec2 s = Transform().RectSize();
    return mVertical ? s.y : s.x;
}

float ScrollList::MaxOffset() const
{
    // Content shorter than the viewport gives 0, so it cannot scroll.
    return std::max(0.f, mContentLength - ViewLength());
}

void ScrollList::SetOffset(float offset)
{
    // Clamping would let NaN through, hence the finite test. The limit uses the content length of
    // the last layout; ApplyLayout then measures again and clamps once more.
    mOffset = std::clamp(std::isfinite(offset) ? offset : 0.f, 0.f, MaxOffset());
    ApplyLayout();
}

void ScrollList::ScrollToChild(std::size_t index)
{
    GameObject* content = mContent.Get();
    if (content == nullptr)
        return;
    float at = mPadding;
    std::size_t seen = 0;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        GameObject& row = content->Child(i);
        if (!row.ActiveSelf())
            continue;
        // The index counts active rows, not all children. An index past the last row leaves the
        // loop with a position beyond the content, which SetOffset clamps to the end.
        if (seen++ == index)
            break;
        const Vec2 s = row.Transform().RectSize();
        at += (mVertical ? s.y : s.x) + mSpacing;
    }
    mVelocity = 0.f;
    // The padding stays visible before the row: with padding 10, rows of 50 and spacing 5, index 2
    // is at 120 and the offset becomes 110.
    SetOffset(at - mPadding);
}

void ScrollList::ApplyLayout()
{
    GameObject* content = mContent.Get();
    if (content == nullptr)
        return;
    // Rows one after another, centred across the viewport.
    const Vec2 view = Transform().RectSize();
    float cursor = mPadding;
    int rows = 0;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        GameObject& row = content->Child(i);
        if (!row.ActiveSelf())
            continue;
        const Vec2 s = row.Transform().RectSize();
        const float cross = mVertical ? (view.x - s.x) * 0.5f : (view.y - s.y) * 0.5f;
        PlaceChild(row, mVertical ? Vec2{cross, cursor} : Vec2{cursor, cross});
        cursor += (mVertical ? s.y : s.x) + mSpacing;
        ++rows;
    }
    // The cursor ends one spacing past the last row. Three rows of 50 with spacing 5 and padding
    // 10 leave it at 175, so the length is 175 - 5 + 10 = 180.
    mContentLength = cursor - (rows > 0 ? mSpacing : 0.f) + mPadding;
    // Rows may have been removed or hidden since the offset was set.
    mOffset = std::clamp(mOffset, 0.f, MaxOffset());
    // The content spans the viewport across the axis and the rows along it; it moves by the offset.
    RectTransform& t = content->Transform();
    t.SetPivot({0.f, 0.f});
    if (mVertical) {
        t.SetAnchors({0.f, 0.f}, {1.f, 0.f});
        t.SetSize({0.f, mContentLength});
        t.SetAnchoredPosition({0.f, -mOffset});
    } else {
        t.SetAnchors({0.f, 0.f}, {0.f, 1.f});
        t.SetSize({mContentLength, 0.f});
        t.SetAnchoredPosition({-mOffset, 0.f});
    }
}

void ScrollList::OnBeginDrag(const PointerEvent& e)
{
    mDragging = true;
    mVelocity = 0.f;
    mLastDragTime = e.time;
}

void ScrollList::OnDrag(const PointerEvent& e)
{
    // Negated so the content follows the finger: dragging up or left raises the offset.
    const float moved = -(mVertical ? e.delta.y : e.delta.x);
    const float before = mOffset;
    SetOffset(mOffset + moved);
    const float dt = e.time - mLastDragTime;
    // Events with almost the same time would divide by nearly zero, so they move the list but do
    // not touch the speed.
    if (dt > 1e-4f) {
        // Smoothed speed of the finger, so one jittery event does not decide the fling.
        const float speed = (mOffset - before) / dt;
        // The first sample counts in full, later ones are blended: 100 followed by 200 gives 30 +
        // 140 = 170. Speed comes from the clamped offset, so pushing against an end measures 0.
        mVelocity = mVelocity == 0.f ? speed : mVelocity * 0.3f + speed * 0.7f;
        mLastDragTime = e.time;
    }
}

void ScrollList::OnEndDrag(const PointerEvent& e)
{
    mDragging = false;
    if (!mInertia || e.time - mLastDragTime > 0.1f)
        mVelocity = 0.f; // the finger rested before lifting
}

void ScrollList::OnScroll(float wheelUnits)
{
    mVelocity = 0.f;
    // Positive wheel units go back towards the start; one unit with a step of 80 lowers the offset
    // by 80.
    SetOffset(mOffset - wheelUnits * mWheelStep);
}

void ScrollList::OnLateFrame(float dt)
{
    if (mDragging || mVelocity == 0.f || dt <= 0.f)
        return;
    SetOffset(mOffset + mVelocity * dt);
    // The power of dt makes the decay independent of frame rate: at 0.135, two half-second frames
    // each keep about 0.367, together 0.135.
    mVelocity *= std::pow(mDeceleration, dt);
    if (std::abs(mVelocity) < kStopSpeed || mOffset <= 0.f || mOffset >= MaxOffset())
        mVelocity = 0.f;
}

} // namespace engine
