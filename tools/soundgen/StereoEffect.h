#pragma once

namespace soundgen {

// A stateful effect that turns one stereo sample into another; a loop runs it round and round.
class StereoEffect {
public:
    virtual ~StereoEffect() = default;
    virtual void Process(float inLeft, float inRight, float& outLeft, float& outRight) = 0;
};

}  // namespace soundgen
