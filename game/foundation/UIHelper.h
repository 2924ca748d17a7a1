#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Handle.h"

namespace Vornhal {

// View helpers shared by the scenes and dialogs.
class UIHelper {
public:
    UIHelper() = delete;

    // Moves the bar's Value() towards `target` by `speed` per frame (up or down), one step at
    // once and one each following frame, and ends when it arrives (or the bar is gone).
    // Bar: any component with Value() and SetValue(float), e.g. a slider.
    template <class Bar>
    static engine::Routine ProgressTo(Bar& bar, float target, float speed);

    // The value one step of `speed` nearer to `target`, never past it.
    static float StepTowards(float value, float target, float speed);
};

template <class Bar>
engine::Routine UIHelper::ProgressTo(Bar& bar, float target, float speed)
{
    engine::Handle<Bar> handle(&bar);
    while (handle && handle->Value() != target) {
        handle->SetValue(StepTowards(handle->Value(), target, speed));
        co_await engine::WaitNextFrame();
    }
}

} // namespace Vornhal
