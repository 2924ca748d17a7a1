/*
 * Adjusts screen elements and finds out what lies under a point. The opacity calls share one
 * template, which sets the given element and then, on request, walks the subtree for elements of
 * the same kind. Both pointer queries run the engine's hit test over the application's objects:
 * one asks whether it found an object, the other climbs from that object to see whether it belongs
 * to the given layout.
 */
#include "game/foundation/UIExt.h"

#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/input/HitTest.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/foundation/SingletonHost.h"

namespace Vornhal {

namespace {

// Every shown element of the kind in the subtree; hidden objects and what is under them are skipped.
template <class Element>
void SetAlphaBelow(engine::GameObject& obj, float opacity)
{
    if (!obj.ActiveInHierarchy())
        return;
    for (Element* each : obj.GetComponents<Element>())
        each->SetAlpha(opacity);
    for (std::size_t i = 0; i < obj.ChildCount(); ++i)
        SetAlphaBelow<Element>(obj.Child(i), opacity);
}

template <class Element>
void SetAlphaOf(Element& element, float opacity, bool containChildren)
{
    // Set before the walk, because the walk skips the element when its object is hidden. A shown
    // element is simply set twice to the same value.
    element.SetAlpha(opacity);
    if (containChildren)
        SetAlphaBelow<Element>(element.Object(), opacity);
}

bool Within(const engine::GameObject* obj, const engine::GameObject& root)
{
    // A null object, as from a hit test that found nothing, is within no root; the root counts as
    // within itself.
    for (; obj != nullptr; obj = obj->Parent())
        if (obj == &root)
            return true;
    return false;
}

} // namespace

void UIExt::AddClickListener(engine::Button& button, std::function<void()> listener, bool removeAllOldListeners)
{
    if (removeAllOldListeners)
        button.RemoveAllClickListeners();
    // An empty listener is not added, so passing one with removeAllOldListeners only clears the
    // button.
    if (listener)
        button.AddClickListener(std::move(listener));
}

void UIExt::AddClickListener(engine::GameObject& holder, std::function<void()> listener, bool removeAllOldListeners)
{
    if (auto* button = holder.GetComponent<engine::Button>())
        AddClickListener(*button, std::move(listener), removeAllOldListeners);
}

void UIExt::SetOpacity(engine::Image& image, float opacity, bool containChildren)
{
    SetAlphaOf(image, opacity, containChildren);
}

void UIExt::SetOpacity(engine::Label& label, float opacity, bool containChildren)
{
    SetAlphaOf(label, opacity, containChildren);
}

bool UIExt::IsPointerOverUIObject()
{
    engine::Application* app = SingletonHost::App();
    engine::ViewSystem* view = app != nullptr ? engine::ViewSystem::Of(*app) : nullptr;
    return view != nullptr && engine::HitTest(app->Objects(), view->Input().PointerPosition()) != nullptr;
}

bool UIExt::IsPointerOverUIObject(engine::CanvasScaler& layout, engine::Vec2 screenPoint)
{
    engine::Application& app = layout.App();
    engine::ViewSystem* view = engine::ViewSystem::Of(app);
    // The hit test gets the point in reference units; without a view there is no conversion and
    // the pixels serve as they are.
    const engine::Vec2 point = view != nullptr ? view->PixelsToReference(screenPoint) : screenPoint;
    return Within(engine::HitTest(app.Objects(), point), layout.Object());
}

void UIExt::RemoveAllChildren(engine::GameObject& obj)
{
    // Destruction waits for the end of the frame, so the indices hold during the loop. If obj
    // itself is hidden, no child is active in the hierarchy and nothing goes.
    for (std::size_t i = 0; i < obj.ChildCount(); ++i) {
        engine::GameObject& child = obj.Child(i);
        if (child.ActiveInHierarchy())
            child.Destroy(); // takes its whole subtree with it
    }
}

} // namespace Vornhal
