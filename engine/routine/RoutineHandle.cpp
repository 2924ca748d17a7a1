/*
 * Queries and stops a routine through a weak reference, so an expired state reads as done and
 * stopping it does nothing.
 */
#include "engine/routine/RoutineHandle.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {

bool RoutineHandle::IsDone() const
{
    const auto state = mState.lock();
    return !state || state->done;
}

void RoutineHandle::Stop() const
{
    if (const auto state = mState.lock(); state && !state->done)
        state->owner->Stop(state);
}

} // namespace engine
