#pragma once

#include <string>

namespace engine {

class Animator;

// What an animator tells about the state it enters or leaves.
struct AnimatorStateInfo {
    std::string name;
    float length = 0.f;         // seconds of one pass of the state's clip
    float normalizedTime = 0.f; // passes played so far (1 = one full pass)
};

// A component on an animator's object that hears each state the animator enters and leaves:
// entering when Play starts a state, leaving when another state starts or the animator stops.
// The layer is always 0: the engine's animator plays one layer.
class AnimatorStateListener {
public:
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) = 0;
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) = 0;

protected:
    ~AnimatorStateListener() = default;
};

} // namespace engine
