#pragma once

#include "engine/anim/AnimatorStateListener.h"
#include "engine/scene/Component.h"
#include "game/foundation/HookEvent.h"

#include <string>

namespace engine {
class Animator;
}

namespace Vornhal {

using AnimatorStateInfo = engine::AnimatorStateInfo;

// Sits beside an animator and stands for one of its states ("state"; empty: every state). The
// animator calls OnStateEnter / OnStateExit when it enters or leaves that state, and the
// subscribers hear of it.
class CustomStateMachine : public engine::Component, public engine::AnimatorStateListener {
public:
    HookEvent<engine::Animator&, const AnimatorStateInfo&, int> _OnStateEnter;
    HookEvent<engine::Animator&, const AnimatorStateInfo&, int> _OnStateExit;

    // Bound by the registry.
    std::string state;

    void OnStateEnter(engine::Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override
    {
        if (Concerns(stateInfo))
            _OnStateEnter.Invoke(animator, stateInfo, layerIndex);
    }
    void OnStateExit(engine::Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override
    {
        if (Concerns(stateInfo))
            _OnStateExit.Invoke(animator, stateInfo, layerIndex);
    }

private:
    bool Concerns(const AnimatorStateInfo& stateInfo) const { return state.empty() || state == stateInfo.name; }
};

} // namespace Vornhal
