/*
 * Lines up a group's active children in a row or column. ApplyLayout makes two passes: the first
 * adds up padding, sizes and gaps, which fitContent uses to resize the group, and the second hands
 * each child to PlaceChild while a cursor moves along the axis. Both directions share the code,
 * with mVertical picking x or y.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PropertyReaders.h"

#include <algorithm>

namespace engine {

void PlaceChild(GameObject& child, Vec2 topLeft)
{
    RectTransform& t = child.Transform();
    // Read before the anchors change, since a child stretched between its anchors would otherwise
    // lose the part of its size that comes from the parent.
    const Vec2 size = t.RectSize();
    t.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    t.SetSize(size);
    // The anchored position is where the pivot goes: a 100 by 40 child with pivot 0.5, 0.5 and top
    // left 10, 20 gets 60, 40.
    t.SetAnchoredPosition({topLeft.x + t.Pivot().x * size.x, topLeft.y + t.Pivot().y * size.y});
}

void LayoutGroup::Register(ComponentRegistry& registry)
{
    auto props = [](auto& type) {
        type.Custom("spacing", [](LayoutGroup& c, const nlohmann::json& v, std::string& e) {
                return ReadProperty(v, c.mSpacing, e);
            })
            .Custom("padding", [](LayoutGroup& c, const nlohmann::json& v, std::string& e) {
                return ReadBorder(v, c.mPadding, e);
            })
            .Custom("align", [](LayoutGroup& c, const nlohmann::json& v, std::string& e) {
                return ReadChoice(v, {"start", "center", "end"}, c.mAlign, e);
            })
            .Custom("fitContent", [](LayoutGroup& c, const nlohmann::json& v, std::string& e) {
                return ReadProperty(v, c.mFitContent, e);
            });
    };
    props(registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup"));
    props(registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup"));
}

void LayoutGroup::ApplyLayout()
{
    GameObject& self = Object();
    RectTransform& own = self.Transform();
    const int along = mVertical ? 1 : 0;
    // Padding is left, top, right, bottom, so along and along + 2 are the two ends of the axis.
    float length = mPadding[along] + mPadding[along + 2];
    int count = 0;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        GameObject& child = self.Child(i);
        if (!child.ActiveSelf())
            continue;
        const Vec2 s = child.Transform().RectSize();
        length += mVertical ? s.y : s.x;
        ++count;
    }
    if (count > 1)
        length += mSpacing * static_cast<float>(count - 1);
    if (mFitContent) {
        // Grow or shrink along the axis; with coinciding anchors the size is the rect's size.
        const Vec2 current = own.RectSize();
        // Adding the difference works for stretched anchors too: a length of 105 against a rect of
        // 80 adds 25 to the size.
        Vec2 size = own.Size();
        if (mVertical)
            size.y += length - current.y;
        else
            size.x += length - current.x;
        own.SetSize(size);
    }
    const Vec2 box = own.RectSize();
    float cursor = mPadding[along];
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        GameObject& child = self.Child(i);
        if (!child.ActiveSelf())
            continue;
        const Vec2 s = child.Transform().RectSize();
        const float crossStart = mPadding[mVertical ? 0 : 1];
        const float crossSpace = (mVertical ? box.x - mPadding[0] - mPadding[2] : box.y - mPadding[1] - mPadding[3]);
        const float crossSize = mVertical ? s.x : s.y;
        // mAlign 0, 1 or 2 takes none, half or all of the free space: 100 units and a child of 40
        // give 0, 30 or 60.
        const float cross = crossStart + (crossSpace - crossSize) * static_cast<float>(mAlign) * 0.5f;
        PlaceChild(child, mVertical ? Vec2{cross, cursor} : Vec2{cursor, cross});
        cursor += (mVertical ? s.y : s.x) + mSpacing;
    }
}

} // namespace engine
