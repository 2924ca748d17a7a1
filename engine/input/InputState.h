#pragma once

#include "engine/input/InputEvent.h"

#include <set>
#include <string>
#include <string_view>

namespace engine {

// What the input did this frame, for game code that polls: the primary pointer (mouse or first
// finger) in reference units, keys pressed this frame, the back key (Escape), text typed.
class InputState {
public:
    // Called by the view system at the start of each frame's input pass.
    void BeginFrame();
    void Apply(const InputEvent& event);

    Vec2 PointerPosition() const { return mPosition; }
    bool PointerDown() const { return mDown; }          // a finger or button is down now
    bool PointerPressedThisFrame() const { return mPressed; }
    bool PointerReleasedThisFrame() const { return mReleased; }
    bool KeyPressed(std::string_view key) const { return mKeys.find(key) != mKeys.end(); }
    // Escape (or the phone's back button): the game closes its topmost dialog. Not seen when a
    // back-key button took the press (UiInput::PressBackButton).
    bool BackPressed() const { return KeyPressed("Escape") || KeyPressed("AC Back"); }
    static bool IsBackKey(std::string_view key) { return key == "Escape" || key == "AC Back"; }
    const std::string& TypedText() const { return mTyped; }

private:
    Vec2 mPosition{};
    bool mDown = false;
    bool mPressed = false;
    bool mReleased = false;
    std::set<std::string, std::less<>> mKeys;
    std::string mTyped;
};

} // namespace engine
