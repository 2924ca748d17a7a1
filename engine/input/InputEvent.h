#pragma once

#include "engine/scene/Geometry.h"

#include <string>

namespace engine {

// One input event in reference units, from SDL or made by the automation driver; both take the
// same path through the view system.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, Key, Text };
    Kind kind = Kind::PointerMove;
    Vec2 position{};     // pointer kinds
    float wheel = 0.f;   // Wheel: lines, positive away from the user (scrolls content down)
    std::string text;    // Key: SDL key name ("Escape", "Backspace", "V" with ctrl); Text: UTF-8
    bool ctrl = false;   // Key
};

} // namespace engine
