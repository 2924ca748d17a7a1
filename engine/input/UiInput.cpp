/*
 * Turns input events into calls on widgets. A press goes to the nearest live handler above the hit
 * object and is remembered in mPress; movement past the threshold makes it a drag, held in mDrag,
 * which may pass to an ancestor; the release ends the drag or becomes a click. Keys and text go to
 * the receiver in mFocus, which every press chooses anew. Event measures movement from mLast, so
 * the order in which events are built matters.
 */
#include "engine/input/UiInput.h"

#include "engine/input/HitTest.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace engine {

namespace {

template <class Pred>
Component* FindUp(GameObject* object, Pred pred)
{
    // Starts at the object itself, so the nearest match wins, and within one object the first
    // component. A null object, as from a missed hit test, gives null.
    for (GameObject* o = object; o != nullptr; o = o->Parent())
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            if (c.IsLive() && pred(c))
                return &c;
        }
    return nullptr;
}

PointerHandler* AsHandler(Component* c)
{
    // A cast across to the interface, which yields null for a null component or one that handles
    // no pointer.
    return dynamic_cast<PointerHandler*>(c);
}

// The last drawn back-key button at or below `object`.
void FindBackButton(GameObject& object, Button*& found)
{
    if (!object.ActiveInHierarchy())
        return;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* button = dynamic_cast<Button*>(&object.ComponentAt(i));
        // Later matches replace earlier ones, so the search runs on to the end. A button whose
        // Interactable gives no value counts as not interactable.
        if (button != nullptr && button->IsLive() && button->TakesBackKey() && button->Interactable().value_or(false))
            found = button;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        FindBackButton(object.Child(i), found);
}

} // namespace

GameObject* UiInput::Pressed() const
{
    Component* c = mPress.Get();
    return c != nullptr ? &c->Object() : nullptr;
}

void UiInput::SetFocus(Component* receiver)
{
    // Pressing the field that already has focus must not send it a loss and a gain.
    if (mFocus.Get() == receiver)
        return;
    if (auto* old = dynamic_cast<TextReceiver*>(mFocus.Get()))
        old->OnFocus(false);
    // A component that takes no text clears the focus, just as null does.
    mFocus = dynamic_cast<TextReceiver*>(receiver) != nullptr ? receiver : nullptr;
    if (auto* now = dynamic_cast<TextReceiver*>(mFocus.Get()))
        now->OnFocus(true);
}

PointerEvent UiInput::Event(Vec2 p, float time)
{
    // Each call uses up the movement since the previous one: after a move from x 10 to x 15, the
    // first event has a delta of 5 and a second at the same point has 0.
    PointerEvent e{p, p - mLast, mPressPosition, time};
    mLast = p;
    return e;
}

bool UiInput::PressBackButton()
{
    Button* found = nullptr;
    for (std::size_t i = 0; i < mTree.RootCount(); ++i)
        FindBackButton(mTree.Root(i), found);
    // False tells the caller that no button took the key.
    if (found == nullptr)
        return false;
    found->Click();
    return true;
}

void UiInput::Handle(const InputEvent& event, float time)
{
    switch (event.kind) {
    case InputEvent::Kind::PointerDown: Down(event.position, time); break;
    case InputEvent::Kind::PointerMove: Move(event.position, time); break;
    case InputEvent::Kind::PointerUp: Up(event.position, time); break;
    case InputEvent::Kind::Wheel: Wheel(event); break;
    case InputEvent::Kind::Key:
        // The focus may rest on a component that is switched off; its keys are dropped but the
        // focus is kept. With ctrl held, "V" arrives as "Ctrl+V".
        if (auto* r = dynamic_cast<TextReceiver*>(mFocus.Get()); r != nullptr && mFocus->IsLive())
            r->OnKey(event.ctrl ? "Ctrl+" + event.text : event.text);
        break;
    case InputEvent::Kind::Text:
        if (auto* r = dynamic_cast<TextReceiver*>(mFocus.Get()); r != nullptr && mFocus->IsLive())
            r->OnText(event.text);
        break;
    }
}

void UiInput::Down(Vec2 p, float time)
{
    if (mDown)
        Up(mLast, time); // a lost release: finish the old press first
    mDown = true;
    mPressPosition = p;
    // Makes the delta of the press event zero, instead of the jump from where the pointer was
    // last.
    mLast = p;
    mHover = p;
    mDrag = nullptr;
    GameObject* hit = HitTest(mTree, p);
    Component* handler = FindUp(hit, [](Component& c) { return AsHandler(&c) != nullptr; });
    // A handler that refuses the press is not replaced by one further up, so a disabled button
    // does not pass its press to what lies behind it.
    if (handler != nullptr && (!AsHandler(handler)->AcceptsPointer() || !GroupsAllowInteraction(handler->Object())))
        handler = nullptr;
    mPress = handler;
    // Searched apart from the handler, so a press with no text receiver at or above the hit object
    // takes the focus away.
    SetFocus(FindUp(hit, [](Component& c) { return dynamic_cast<TextReceiver*>(&c) != nullptr; }));
    if (handler != nullptr)
        AsHandler(handler)->OnPointerDown(Event(p, time));
}

void UiInput::Move(Vec2 p, float time)
{
    mHover = p;
    if (!mDown)
        return;
    if (Component* drag = mDrag.Get()) {
        AsHandler(drag)->OnDrag(Event(p, time));
        return;
    }
    const Vec2 d = p - mPressPosition;
    // Below the threshold a pressed widget that handles drags already gets OnDrag, without
    // OnBeginDrag. mDrag stays empty, so the release can still be a click.
    if (std::hypot(d.x, d.y) < kDragThreshold) {
        if (Component* press = mPress.Get(); press != nullptr && AsHandler(press)->HandlesDrag())
            AsHandler(press)->OnDrag(Event(p, time));
        return;
    }
    // Past the threshold: the pressed widget drags itself, or the nearest dragging ancestor takes over.
    Component* press = mPress.Get();
    // When no handler took the press, the search starts from what lies under the press position,
    // so a dragging ancestor can still be found.
    GameObject* from = press != nullptr ? &press->Object() : HitTest(mTree, mPressPosition);
    Component* drag = FindUp(from, [](Component& c) {
        PointerHandler* h = AsHandler(&c);
        return h != nullptr && h->HandlesDrag() && h->AcceptsPointer() && GroupsAllowInteraction(c.Object());
    });
    // The press is kept, so a release over the same widget still clicks it; the next move searches
    // again.
    if (drag == nullptr)
        return;
    // The old widget is told of the cancel and then of the release, so it can leave its pressed
    // state. Clearing mPress keeps the later release from clicking it.
    if (press != nullptr && press != drag) {
        AsHandler(press)->OnPointerCancel();
        AsHandler(press)->OnPointerUp(Event(p, time));
        mPress = nullptr;
    }
    mDrag = drag;
    // The drag starts where the press did, so the distance below the threshold is not lost.
    AsHandler(drag)->OnBeginDrag(PointerEvent{mPressPosition, {}, mPressPosition, time});
    // Set back because Event may have moved it on above. With a press at x 100 and the threshold
    // crossed at x 120, the first OnDrag gets the whole 20.
    mLast = mPressPosition;
    AsHandler(drag)->OnDrag(Event(p, time));
}

void UiInput::Up(Vec2 p, float time)
{
    if (!mDown)
        return;
    mDown = false;
    if (Component* drag = mDrag.Get()) {
        AsHandler(drag)->OnEndDrag(Event(p, time));
        // A widget that drags itself was never sent a release, unlike one whose press was taken
        // over. No click follows a drag.
        if (drag == mPress.Get())
            AsHandler(drag)->OnPointerUp(Event(p, time));
        mDrag = nullptr;
        mPress = nullptr;
        return;
    }
    Component* press = mPress.Get();
    mPress = nullptr;
    if (press == nullptr)
        return;
    PointerHandler* h = AsHandler(press);
    // One event serves both calls, as a second would carry a delta of zero.
    const PointerEvent e = Event(p, time);
    h->OnPointerUp(e);
    // A click needs the release over the same widget, and the widget still able to take it.
    GameObject* hit = HitTest(mTree, p);
    // Searching upwards lets a release over a child, such as a button's label, count as over the
    // widget. The hit test follows OnPointerUp, so changes made there are seen.
    const bool over = hit != nullptr && FindUp(hit, [press](Component& c) { return &c == press; }) != nullptr;
    if (over && press->IsLive() && h->AcceptsPointer() && GroupsAllowInteraction(press->Object()))
        h->OnPointerClick(e);
}

void UiInput::Wheel(const InputEvent& event)
{
    // A position of exactly 0, 0 is taken as not given, and the last pointer position is used.
    GameObject* hit = HitTest(mTree, event.position.x != 0.f || event.position.y != 0.f ? event.position : mHover);
    Component* target = FindUp(hit, [](Component& c) {
        PointerHandler* h = AsHandler(&c);
        return h != nullptr && h->HandlesScroll();
    });
    if (target != nullptr)
        AsHandler(target)->OnScroll(event.wheel);
}

} // namespace engine
