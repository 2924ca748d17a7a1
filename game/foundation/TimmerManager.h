#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/foundation/Singleton.h"

#include <functional>

namespace Vornhal {

// Runs a call later on the services' own host, so it is made even when the caller is gone (the
// action's own target must then cope). Main thread only. An action is never run inside the call
// that schedules it, and at most once.
class TimmerManager : public Singleton<TimmerManager> {
public:
    using Action = std::function<void()>;

    // After `delay` seconds of the frame clock (0 or less: in the next frame).
    engine::RoutineHandle CallDelay(float delay, Action action);
    // At the end of the present frame, after it has been drawn.
    engine::RoutineHandle CallNextFrame(Action action);

    // The two waiting routines, built but not started.
    static engine::Routine DealyAction(float delay, Action action);
    static engine::Routine DealyFrameAction(Action action);
};

} // namespace Vornhal
