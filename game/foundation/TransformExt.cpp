/*
 * Changes one coordinate by reading the whole vector, replacing one axis and writing it back, so
 * the other axis keeps its value. The turn is a routine that advances once per frame and stops
 * quietly when its object is gone.
 */
#include "game/foundation/TransformExt.h"

#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <algorithm>
#include <cmath>

namespace Vornhal {

using engine::GameObject;

namespace {

// Replaces one axis (0 = x, 1 = y) of a vector.
engine::Vec2 WithAxis(engine::Vec2 v, int axis, float value)
{
    (axis == 0 ? v.x : v.y) = value;
    return v;
}

} // namespace

void TransformExt::SetX(GameObject& obj, float x)
{
    obj.Transform().SetWorldPosition(WithAxis(obj.Transform().WorldPosition(), 0, x));
}

void TransformExt::SetY(GameObject& obj, float y)
{
    obj.Transform().SetWorldPosition(WithAxis(obj.Transform().WorldPosition(), 1, y));
}

void TransformExt::SetScaleX(GameObject& obj, float x)
{
    obj.Transform().SetScale(WithAxis(obj.Transform().Scale(), 0, x));
}

void TransformExt::SetScaleY(GameObject& obj, float y)
{
    obj.Transform().SetScale(WithAxis(obj.Transform().Scale(), 1, y));
}

engine::Routine TransformExt::Slerp(GameObject& obj, float rotation, float duration)
{
    // The object may be destroyed during a wait, so the loop goes through the handle and not the
    // reference.
    engine::Handle<GameObject> turned(&obj);
    float elapsed = 0.f;
    while (elapsed < duration) {
        if (!turned)
            co_return;
        elapsed += turned->App().Clock().Delta();
        const float t = std::min(1.f, elapsed / duration);
        const float current = turned->Transform().Rotation();
        // The signed short way from current to the target, in (-180, 180].
        float delta = std::fmod(rotation - current, 360.f);
        // From 350 to 10 the remainder is -340, which becomes +20.
        if (delta > 180.f)
            delta -= 360.f;
        else if (delta <= -180.f)
            delta += 360.f;
        // The fraction applies to what is left, not to the whole turn: from 0 to 90, a fraction of
        // 0.25 gives 22.5 and then 0.5 gives 56.25. The last step assigns the target itself, free
        // of rounding.
        turned->Transform().SetRotation(t >= 1.f ? rotation : current + delta * t);
        co_await engine::WaitNextFrame();
    }
}

} // namespace Vornhal
