/*
 * Starts small coroutines on a host component to run an action later, and finds components by type
 * name at run time. Both delayed calls move their action into the coroutine and return the handle
 * of the started routine.
 */
#include "game/foundation/DelayExt.h"

#include "engine/routine/Waits.h"
#include "game/foundation/TimmerManager.h"

namespace Vornhal {

namespace {

// Taken by value so that the coroutine owns the action: a reference could dangle once the caller
// has returned.
engine::Routine AfterOneFrame(DelayExt::Action action)
{
    co_await engine::WaitNextFrame();
    if (action)
        action();
}

} // namespace

engine::RoutineHandle DelayExt::CallDelay(engine::Component& host, float delay, Action action)
{
    return host.StartRoutine(TimmerManager::DealyAction(delay, std::move(action)));
}

engine::RoutineHandle DelayExt::CallNextFrame(engine::Component& host, Action action)
{
    return host.StartRoutine(AfterOneFrame(std::move(action)));
}

engine::Component* DelayExt::FindComponent(const engine::Component& host, std::string_view typeName,
                                           std::string_view path)
{
    engine::GameObject* target = host.FindChild(path);
    if (target == nullptr)
        return nullptr;
    // The first component whose name matches wins.
    for (std::size_t i = 0; i < target->ComponentCount(); ++i)
        if (target->ComponentAt(i).TypeName() == typeName)
            return &target->ComponentAt(i);
    return nullptr;
}

} // namespace Vornhal
