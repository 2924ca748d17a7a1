#include "engine/ui/UiPasses.h"

#include "engine/input/HitTest.h"
#include "engine/render/Painter.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

void Layout(GameObject& object)
{
    if (!object.ActiveInHierarchy())
        return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Layout(object.Child(i));
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (auto* element = ComponentCast<LayoutElement>(c); element != nullptr && c.IsLive())
            element->ApplyLayout();
    }
}

void Draw(GameObject& object, Painter& painter)
{
    if (!object.ActiveInHierarchy())
        return;
    float alpha = 1.f;
    bool clips = false;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.IsLive())
            continue;
        if (const auto* group = ComponentCast<const CanvasGroup>(c))
            alpha *= group->Opacity();
        clips = clips || ClipsChildren(c);
    }
    if (alpha <= 0.f)
        return;
    painter.PushOpacity(alpha);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (auto* graphic = ComponentCast<Graphic>(c); graphic != nullptr && c.IsLive())
            graphic->Draw(painter);
    }
    const Rect bounds = object.Transform().WorldRect();
    if (clips)
        painter.PushClip(bounds);
    if (!clips || !painter.Clipped(bounds))
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            Draw(object.Child(i), painter);
    if (clips)
        painter.PopClip();
    painter.PopOpacity();
}

} // namespace

void RunLayouts(ObjectTree& tree)
{
    for (std::size_t i = 0; i < tree.RootCount(); ++i)
        Layout(tree.Root(i));
}

void DrawTree(ObjectTree& tree, Painter& painter)
{
    const RectTransform::ReadOnlyPass pass;
    for (std::size_t i = 0; i < tree.RootCount(); ++i)
        Draw(tree.Root(i), painter);
}

} // namespace engine
