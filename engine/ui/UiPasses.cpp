#include "engine/ui/UiPasses.h"

#include "engine/input/HitTest.h"
#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"
#include "engine/scene/ChangeMark.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <cstdint>
#include <optional>

namespace engine {

namespace {

// Lays out the subtree; returns whether it holds a live layout element.
bool Layout(GameObject& object)
{
    if (!object.ActiveInHierarchy())
        return false;
    // Nothing to lay out there when it had nothing and no object or component came, went or
    // changed since (strictly before the generation it was looked at in).
    LayoutScan& scan = object.Layouts();
    if (!scan.any && object.ChangedIn() < scan.generation)
        return false;
    bool any = false;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        any = Layout(object.Child(i)) || any;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (auto* element = ComponentCast<LayoutElement>(c); element != nullptr && c.IsLive()) {
            element->ApplyLayout();
            any = true;
        }
    }
    scan = {ChangeMark::Generation(), any};
    return any;
}

// Where a run of commands and vertices begins in a frame.
struct Place {
    std::uint32_t command = 0;
    std::uint32_t vertex = 0;
};

// Where the parent's run begins in the frame being drawn, and in the last frame (none: it was
// not drawn there, or nothing is copied).
struct ParentPlaces {
    Place now;
    std::optional<Place> before;
};

Place End(const DrawList& list)
{
    return {static_cast<std::uint32_t>(list.Commands().size()), static_cast<std::uint32_t>(list.VertexCount())};
}

// The object's run in the last frame, when it can be copied as it is.
std::optional<Place> Reusable(GameObject& object, const Painter& painter, const ParentPlaces& parent)
{
    const DrawnRange& drawn = object.Drawn();
    if (!parent.before || !drawn.valid || drawn.epoch != ChangeMark::Epoch() || object.ChangedIn() > drawn.generation)
        return std::nullopt;
    const RectTransform& t = object.Transform();
    if (drawn.world != t.LocalToWorld() || drawn.local != t.LocalRect() || drawn.clip != painter.CurrentClip() ||
        drawn.opacity != painter.CurrentOpacity())
        return std::nullopt;
    return Place{parent.before->command + drawn.command, parent.before->vertex + drawn.vertex};
}

// Draws `object`; returns how many commands were copied.
std::size_t Draw(GameObject& object, Painter& painter, const DrawList* previous, const ParentPlaces& parent)
{
    DrawnRange& drawn = object.Drawn();
    if (!object.ActiveInHierarchy()) {
        drawn.valid = false;
        return 0;
    }
    DrawList& list = painter.List();
    const Place start = End(list);
    const std::optional<Place> reusable = previous != nullptr ? Reusable(object, painter, parent) : std::nullopt;
    if (reusable && list.Append(*previous, reusable->command, drawn.commands, reusable->vertex, drawn.vertices)) {
        drawn.command = start.command - parent.now.command;
        drawn.vertex = start.vertex - parent.now.vertex;
        return drawn.commands;
    }
    // Where this object's run stood in the last frame, for its children to be copied from.
    std::optional<Place> before;
    if (parent.before && drawn.valid && previous != nullptr)
        before = Place{parent.before->command + drawn.command, parent.before->vertex + drawn.vertex};
    drawn.valid = false;
    drawn.world = object.Transform().LocalToWorld();
    drawn.local = object.Transform().LocalRect();
    drawn.clip = painter.CurrentClip();
    drawn.opacity = painter.CurrentOpacity();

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
        return 0;
    painter.PushOpacity(alpha);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (auto* graphic = ComponentCast<Graphic>(c); graphic != nullptr && c.IsLive())
            graphic->Draw(painter);
    }
    const Rect bounds = object.Transform().WorldRect();
    if (clips)
        painter.PushClip(bounds);
    const ParentPlaces mine{start, before};
    std::size_t copied = 0;
    if (!clips || !painter.Clipped(bounds)) {
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            copied += Draw(object.Child(i), painter, previous, mine);
    } else {
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            object.Child(i).Drawn().valid = false; // not in this run
    }
    if (clips)
        painter.PopClip();
    painter.PopOpacity();
    const Place end = End(list);
    drawn.command = start.command - parent.now.command;
    drawn.commands = end.command - start.command;
    drawn.vertex = start.vertex - parent.now.vertex;
    drawn.vertices = end.vertex - start.vertex;
    drawn.generation = ChangeMark::Generation();
    drawn.epoch = ChangeMark::Epoch();
    drawn.valid = true;
    return copied;
}

} // namespace

void RunLayouts(ObjectTree& tree)
{
    for (std::size_t i = 0; i < tree.RootCount(); ++i)
        Layout(tree.Root(i));
}

std::size_t DrawTree(ObjectTree& tree, Painter& painter, const DrawList* previous)
{
    const RectTransform::ReadOnlyPass pass;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < tree.RootCount(); ++i) {
        GameObject& root = tree.Root(i);
        // What a root holds counts only for the frame it was drawn into (another painter may
        // have drawn the tree since).
        const bool inPrevious = previous != nullptr && root.Drawn().frame == previous->Serial();
        copied += Draw(root, painter, previous, {{}, inPrevious ? std::optional<Place>(Place{}) : std::nullopt});
        root.Drawn().frame = painter.List().Serial();
    }
    return copied;
}

} // namespace engine
