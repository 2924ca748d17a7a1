/*
 * Starts small routines that wait, for a time or for the frame's end, and then make the call. The
 * action is moved into the routine, which keeps it through the wait; an empty one is skipped.
 */
#include "game/foundation/TimmerManager.h"

#include "engine/routine/Waits.h"

namespace Vornhal {

engine::RoutineHandle TimmerManager::CallDelay(float delay, Action action)
{
    return StartRoutine(DealyAction(delay, std::move(action)));
}

engine::RoutineHandle TimmerManager::CallNextFrame(Action action)
{
    return StartRoutine(DealyFrameAction(std::move(action)));
}

engine::Routine TimmerManager::DealyAction(float delay, Action action)
{
    co_await engine::WaitSeconds(delay);
    if (action)
        action();
}

engine::Routine TimmerManager::DealyFrameAction(Action action)
{
    co_await engine::WaitEndOfFrame();
    if (action)
        action();
}

} // namespace Vornhal
