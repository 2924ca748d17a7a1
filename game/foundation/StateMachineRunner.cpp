/*
 * Steps every listed machine through one shared loop, Run, in which a small picker chooses the
 * callback to call. The frame hooks feed that loop unless the owner has taken over.
 */
#include "game/foundation/StateMachineRunner.h"

namespace Vornhal {

template <class Pick>
void StateMachineRunner::Run(float time, Pick pick)
{
    // By index: a step may add a machine to the list.
    for (std::size_t i = 0; i < stateMachineList.size(); ++i) {
        // The entry is read afresh by index, since a push_back during a step may move the vector's
        // storage.
        IStateMachine* machine = stateMachineList[i];
        if (machine == nullptr || machine->IsInTransition())
            continue;
        const engine::Component* host = machine->HostComponent();
        if (host == nullptr || !host->Enabled())
            continue;
        StateMapping* state = machine->CurrentStateMap();
        if (state == nullptr)
            continue;
        // The picker returns a reference, so the callback is not copied; an empty one is skipped,
        // as calling it would throw std::bad_function_call.
        if (const StateMapping::StepCall& step = pick(*state))
            step(time);
    }
}

void StateMachineRunner::RunFixedUpdate(float stepTime)
{
    Run(stepTime, [](StateMapping& s) -> const StateMapping::StepCall& { return s.FixedUpdate; });
}

void StateMachineRunner::RunUpdate(float dt)
{
    Run(dt, [](StateMapping& s) -> const StateMapping::StepCall& { return s.Update; });
}

void StateMachineRunner::RunLateUpdate(float dt)
{
    Run(dt, [](StateMapping& s) -> const StateMapping::StepCall& { return s.LateUpdate; });
}

void StateMachineRunner::OnFrame(float dt)
{
    // Returning before Advance means that frame time is not fed to mSteps while the owner drives
    // the steps.
    if (useCustomUpdate)
        return;
    // Physics steps run before the frame's own step.
    for (int i = mSteps.Advance(dt); i > 0; --i)
        RunFixedUpdate(FixedStep::kStep);
    RunUpdate(dt);
}

void StateMachineRunner::OnLateFrame(float dt)
{
    if (!useCustomUpdate)
        RunLateUpdate(dt);
}

} // namespace Vornhal
