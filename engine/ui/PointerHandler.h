#pragma once

#include "engine/scene/Geometry.h"

#include <string>

namespace engine {

// The primary pointer as a widget sees it; positions in reference units.
struct PointerEvent {
    Vec2 position{};
    Vec2 delta{};          // since the last event of this press
    Vec2 pressPosition{};
    float time = 0.f;      // game seconds
};

// Pointer callbacks of a widget. The input dispatcher sends a press to the nearest handler at or
// above the topmost raycast target; when the pointer then moves far enough and that handler does
// not drag, the press moves on to the nearest dragging ancestor (a scroll list) and is cancelled.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool AcceptsPointer() const { return true; } // interactable now
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}     // always follows a down, also when cancelled
    virtual void OnPointerClick(const PointerEvent&) {}  // released on the widget, not cancelled
    virtual void OnPointerCancel() {}                    // a drag took the press away
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual bool HandlesScroll() const { return false; }
    virtual void OnScroll(float /*wheelUnits*/) {}
};

// Keyboard focus for text entry: the dispatcher focuses it on press and sends it text and keys.
class TextReceiver {
public:
    virtual ~TextReceiver() = default;
    virtual void OnFocus(bool focused) = 0;
    virtual void OnText(const std::string& utf8) = 0;
    virtual void OnKey(const std::string& key) = 0; // SDL key names: "Backspace", "Return", ...
};

} // namespace engine
