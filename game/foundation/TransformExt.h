#pragma once

#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace Vornhal {

// One-coordinate setters and a rotation blend. The engine's space is flat, so positions and scales
// have x and y only and a rotation is the z angle in degrees.
class TransformExt {
public:
    TransformExt() = delete;

    // World position.
    static void SetX(engine::GameObject& obj, float x);
    static void SetY(engine::GameObject& obj, float y);
    // Local scale.
    static void SetScaleX(engine::GameObject& obj, float x);
    static void SetScaleY(engine::GameObject& obj, float y);

    // Each frame blends from the current rotation toward `rotation` (the short way round) at the
    // fraction of `duration` elapsed, so it slows toward the end and lands exactly on it.
    static engine::Routine Slerp(engine::GameObject& obj, float rotation, float duration);
};

} // namespace Vornhal
