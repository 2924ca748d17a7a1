#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Clipper.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerHandler.h"

#include <string>

namespace engine {

class ComponentRegistry;

// A clipped viewport over a content node whose active children it lays out one after another;
// dragged or wheeled, with inertia after a drag. Type "ScrollList":
//   vertical          default true (false: horizontal)
//   content           child path of the content node (default "Content")
//   spacing, padding  reference units between / around the rows
//   inertia           keep moving after a drag (default true)
//   decelerationRate  fraction of the speed kept after one second (default 0.135)
//   wheelStep         reference units per wheel line (default 80)
// The whole viewport takes the pointer, so empty space scrolls too; rows that are buttons click
// unless the pointer moves far enough to start a drag.
class ScrollList final : public Component, public PointerHandler, public Clipper, public Graphic, public LayoutElement {
public:
    static void Register(ComponentRegistry& registry);

    // Scroll position along the axis, 0 at the start, up to MaxOffset().
    float Offset() const { return mOffset; }
    void SetOffset(float offset);
    float MaxOffset() const;
    float Velocity() const { return mVelocity; }
    bool Dragging() const { return mDragging; }
    GameObject* Content() const { return mContent.Get(); }
    // Scrolls so that the content child at `index` starts at the top (left) of the viewport.
    void ScrollToChild(std::size_t index);

    void ApplyLayout() override;
    void Draw(Painter&) override {}
    bool RaycastTarget() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(float wheelUnits) override;

protected:
    void OnCreated() override;
    void OnLateFrame(float dt) override;

private:
    float ViewLength() const;

    bool mVertical = true;
    std::string mContentPath = "Content";
    float mSpacing = 0.f;
    float mPadding = 0.f;
    bool mInertia = true;
    float mDeceleration = 0.135f;
    float mWheelStep = 80.f;
    Handle<GameObject> mContent;
    float mOffset = 0.f;
    float mContentLength = 0.f;
    float mVelocity = 0.f;    // units per second along the offset
    float mLastDragTime = 0.f;
    bool mDragging = false;
};

} // namespace engine
