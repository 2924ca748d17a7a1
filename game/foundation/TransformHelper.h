#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Geometry.h"

#include <functional>

namespace engine {
class CanvasScaler;
}
#include <vector>

namespace Vornhal {

// Step-by-step motion routines and layout conversions on scene objects. The routines are started
// on a host (`host.StartRoutine(TransformHelper::MoveTo2D(car, target, 0.5f, done))`), step once a
// frame with the frame time, and end by calling their callback. A routine whose moved object is
// destroyed ends quietly, without its callback.
class TransformHelper {
public:
    using Callback = std::function<void()>;

    TransformHelper() = delete;

    // Moves the world position straight toward `target` at `speed` units a second, one step each
    // frame, landing exactly on it; calls back at once when already there.
    static engine::Routine MoveTo(engine::GameObject& obj, engine::Vec2 target, float speed, Callback callback = {});
    // The same on the local scale.
    static engine::Routine ScaleTo(engine::GameObject& obj, engine::Vec2 target, float speed, Callback callback = {});
    // Moves the anchored position to `target` at a constant velocity over `duration` seconds,
    // stepping at the end of each frame, and places it exactly on `target` at the end.
    static engine::Routine MoveTo2D(engine::GameObject& obj, engine::Vec2 target, float duration,
                                    Callback callback = {});
    // Turns the z rotation toward increasing angle (at most one full turn) to `angle` degrees over
    // `duration` seconds: 350 -> 10 turns +20, 10 -> 350 turns +340.
    static engine::Routine RotateTo2D(engine::GameObject& obj, float angle, float duration, Callback callback = {});

    // Screen pixels <-> layout points, measured from the screen's centre in reference units per axis.
    static engine::Vec2 ScreenToAnchoredPoint(engine::Vec2 referenceSize, engine::Vec2 screenSize,
                                              engine::Vec2 screenP);
    static engine::Vec2 AnchoredPointToScreen(engine::Vec2 referenceSize, engine::Vec2 screenSize,
                                              engine::Vec2 anchoredPoint);
    // A layout rectangle (in layout points) as a screen rectangle in pixels.
    static engine::Rect UIRectToScreenRect(engine::Vec2 referenceSize, engine::Vec2 screenSize, engine::Rect uiRect);
    // The same with the canvas's reference resolution and the view's output size (the reference
    // size itself when the application has no view).
    static engine::Vec2 ScreenToAnchoredPoint(const engine::CanvasScaler& canvas, engine::Vec2 screenP);
    static engine::Vec2 AnchoredPointToScreen(const engine::CanvasScaler& canvas, engine::Vec2 anchoredPoint);
    static engine::Rect UIRectToScreenRect(const engine::CanvasScaler& canvas, engine::Rect uiRect);

    // Scales the element uniformly to fit `container`; without canExpand it never grows.
    static void FixedSize(engine::GameObject& src, engine::Vec2 container, bool canExpand);
    // The direction from `from` to `to` in degrees over a full circle, with "up" as (0, 1):
    // (0, 1) gives 0, (-1, 0) 90, (0, -1) 180, (1, 0) 270; no direction gives 0.
    static float Angle360(engine::Vec2 from, engine::Vec2 to);

    // Stops and restarts the particle effect of the object and of every descendant, depth first.
    static void PlayParticle(engine::GameObject& obj);

    // The first component of type T of the object and of each descendant, depth first, pre-order.
    template <class T>
    static std::vector<T*> SearchComponents(engine::GameObject& obj)
    {
        std::vector<T*> found;
        Collect(obj, found);
        return found;
    }

    // Wraps an angle in degrees into [0, 360).
    static float WrapAngle(float degrees);

private:
    template <class T>
    static void Collect(engine::GameObject& obj, std::vector<T*>& found)
    {
        if (T* own = obj.GetComponent<T>())
            found.push_back(own);
        for (std::size_t i = 0; i < obj.ChildCount(); ++i)
            Collect(obj.Child(i), found);
    }
};

} // namespace Vornhal
