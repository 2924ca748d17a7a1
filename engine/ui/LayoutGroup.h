#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Layout.h"

namespace engine {

class ComponentRegistry;

// Places the active children one after another along an axis. Types "HorizontalLayoutGroup" and
// "VerticalLayoutGroup":
//   spacing     reference units between children
//   padding     [left, top, right, bottom] (or one number)
//   align       across the axis: "start" | "center" | "end" (default "center")
//   fitContent  the group's own size along the axis becomes its content's (default false)
// Children keep their size; their anchors become the group's top left.
class LayoutGroup : public Component, public LayoutElement {
public:
    static void Register(ComponentRegistry& registry);
    void ApplyLayout() override;
    bool Vertical() const { return mVertical; }

protected:
    explicit LayoutGroup(bool vertical) : mVertical(vertical) {}

private:
    bool mVertical;
    float mSpacing = 0.f;
    float mPadding[4] = {0.f, 0.f, 0.f, 0.f};
    int mAlign = 1;
    bool mFitContent = false;
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

// Puts `child` with its top left corner at `topLeft` of its parent's rect (parent's own
// coordinates measured from the parent's top left), keeping its size.
void PlaceChild(GameObject& child, Vec2 topLeft);

} // namespace engine
