/*
 * Looks up the runner at each call and passes the id on; without a runner, Running is false and
 * Kill does nothing.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenRunner.h"

namespace engine {

TweenHandle::TweenHandle(TweenRunner* runner, std::uint64_t id) : mRunner(runner), mId(id) {}

bool TweenHandle::Running() const
{
    const TweenRunner* runner = mRunner.Get();
    return runner != nullptr && runner->Running(mId);
}

void TweenHandle::Kill()
{
    if (TweenRunner* runner = mRunner.Get())
        runner->Kill(mId);
}

} // namespace engine
