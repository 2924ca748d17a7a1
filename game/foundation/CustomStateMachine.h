#pragma once

#include "engine/scene/Component.h"
#include "game/foundation/HookEvent.h"

#include <string>

namespace engine {
class Animator;
}

namespace Vornhal {

// What an animator tells about the state it enters or leaves.
struct AnimatorStateInfo {
    std::string name;
    float length = 0.f;         // seconds of one pass of the state's clip
    float normalizedTime = 0.f; // passes played so far (1 = one full pass)
};

// Sits on an animation state; the animator calls OnStateEnter / OnStateExit when it enters or
// leaves that state, and the subscribers hear of it.
class CustomStateMachine : public engine::Component {
public:
    HookEvent<engine::Animator&, const AnimatorStateInfo&, int> _OnStateEnter;
    HookEvent<engine::Animator&, const AnimatorStateInfo&, int> _OnStateExit;

    void OnStateEnter(engine::Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex)
    {
        _OnStateEnter.Invoke(animator, stateInfo, layerIndex);
    }
    void OnStateExit(engine::Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex)
    {
        _OnStateExit.Invoke(animator, stateInfo, layerIndex);
    }
};

} // namespace Vornhal
