#pragma once

#include "engine/scene/Component.h"
#include "game/foundation/FixedStep.h"
#include "game/foundation/StateMapping.h"

#include <vector>

namespace Vornhal {

// Drives the per-step callbacks of state machines: each frame, each frame after all other frame
// work, and each physics step. With useCustomUpdate the owner calls the three Run operations itself
// and the runner makes no calls of its own. The machines are not owned and must outlive their
// place in the list.
class StateMachineRunner : public engine::Component {
public:
    std::vector<IStateMachine*> stateMachineList;
    bool useCustomUpdate = false;

    // Each walks the list in order and calls the matching step of the current state of every
    // machine that is not in a transition and whose host component is enabled.
    void RunFixedUpdate(float stepTime);
    void RunUpdate(float dt);
    void RunLateUpdate(float dt);

protected:
    void OnFrame(float dt) override;
    void OnLateFrame(float dt) override;

private:
    template <class Pick>
    void Run(float time, Pick pick);

    FixedStep mSteps;
};

} // namespace Vornhal
