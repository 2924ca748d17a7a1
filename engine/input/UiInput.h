#pragma once

#include "engine/input/InputEvent.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Component;
class GameObject;
class ObjectTree;

// Routes pointer, wheel, key and text events to widgets: a press goes to the nearest live
// PointerHandler at or above the topmost raycast target (none when that handler or a group above
// it is not interactable); moving past kDragThreshold hands the press to the nearest dragging
// handler; a release on the pressed widget clicks it. A press also moves keyboard focus to the
// TextReceiver it lands on (or clears it).
class UiInput {
public:
    static constexpr float kDragThreshold = 12.f; // reference units

    explicit UiInput(ObjectTree& tree) : mTree(tree) {}
    void Handle(const InputEvent& event, float time);
    // The back key taps the topmost live, interactable button that takes it (in draw order);
    // false when there is none, and the key goes on to the game.
    bool PressBackButton();

    GameObject* Pressed() const;          // the object whose handler holds the press
    Component* Focused() const { return mFocus.Get(); }
    void SetFocus(Component* receiver);   // a component that is a TextReceiver, or null

private:
    void Down(Vec2 p, float time);
    void Move(Vec2 p, float time);
    void Up(Vec2 p, float time);
    void Wheel(const InputEvent& event);
    PointerEvent Event(Vec2 p, float time);

    ObjectTree& mTree;
    engine::Handle<Component> mPress;  // handler that got the down
    engine::Handle<Component> mDrag;   // handler that is dragging
    engine::Handle<Component> mFocus;
    Vec2 mPressPosition{};
    Vec2 mLast{};
    Vec2 mHover{};
    bool mDown = false;
};

} // namespace engine
