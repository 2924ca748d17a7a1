#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Geometry.h"
#include "engine/scene/Handle.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
class CanvasScaler;
class GameObject;
} // namespace engine

namespace Vornhal {

// View helpers shared by the scenes and dialogs.
class UIHelper {
public:
    UIHelper() = delete;

    // Greys out the object's image (else its label) or gives back its own colour; with `pass`,
    // every descendant too. The engine draws no materials, so grey is a tint of the element's
    // colour by its own brightness, remembered on the object and restored exactly.
    static void SetGray(engine::GameObject& obj, bool gray, bool pass);

    // Shows or hides the child "Red Tag" of `parent`, made from the red-tag template at `offset`
    // the first time it is shown.
    static void ShowRedTag(engine::GameObject& parent, bool active, engine::Vec2 offset);

    // Waits for the frame to be drawn, then writes the element's rectangle of it as
    // "<data folder>/<fileName>.png" and logs the path. The engine has one camera: the view's.
    static engine::Routine CaptureUIRect(engine::CanvasScaler& canvas, engine::GameObject& uiRect, std::string fileName);

    // Moves the bar's Value() towards `target` by `speed` per frame (up or down), one step at
    // once and one each following frame, and ends when it arrives (or the bar is gone). A target
    // outside the bar's range 0..1 is taken as its nearest end; a NaN target ends at once.
    // Bar: any component with Value() and SetValue(float) in 0..1, e.g. a slider.
    template <class Bar>
    static engine::Routine ProgressTo(Bar& bar, float target, float speed);

    // The value one step of `speed` nearer to `target`, never past it.
    static float StepTowards(float value, float target, float speed);
};

template <class Bar>
engine::Routine UIHelper::ProgressTo(Bar& bar, float target, float speed)
{
    engine::Handle<Bar> handle(&bar);
    if (std::isnan(target))
        co_return;
    target = std::clamp(target, 0.f, 1.f);
    while (handle && handle->Value() != target) {
        const float before = handle->Value();
        handle->SetValue(StepTowards(before, target, speed));
        if (handle->Value() == before)
            co_return;   // the bar does not move (a zero step, or a bar that holds its value)
        co_await engine::WaitNextFrame();
    }
}

} // namespace Vornhal
