/*
 * Gathers a frame's events into state that can be polled. BeginFrame must come before the frame's
 * Apply calls; it clears what lasts one frame and keeps the pointer's position and whether it is
 * down.
 */
#include "engine/input/InputState.h"

namespace engine {

void InputState::BeginFrame()
{
    mPressed = false;
    mReleased = false;
    mKeys.clear();
    mTyped.clear();
}

void InputState::Apply(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::Kind::PointerDown:
        mPosition = event.position;
        // A press and release within one frame leave both frame flags set and mDown false.
        mDown = true;
        mPressed = true;
        break;
    case InputEvent::Kind::PointerMove:
        mPosition = event.position;
        break;
    case InputEvent::Kind::PointerUp:
        mPosition = event.position;
        mDown = false;
        mReleased = true;
        break;
    case InputEvent::Kind::Key:
        mKeys.insert(event.text);
        break;
    case InputEvent::Kind::Text:
        mTyped += event.text;
        break;
    case InputEvent::Kind::Wheel:
        break;
    }
}

} // namespace engine
