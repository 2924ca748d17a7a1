#pragma once

#include <cstddef>
#include <vector>

#include "StereoEffect.h"

namespace soundgen {

// Ping-pong echo: each repeat crosses to the other side and comes back a little darker.
// Output is wet only.
class EchoDelay : public StereoEffect {
public:
    // delay in samples; feedback 0..1 per repeat.
    EchoDelay(std::size_t delay, double feedback);

    void Process(float inLeft, float inRight, float& outLeft, float& outRight) override;

private:
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::size_t mPosition = 0;
    float mFeedback;
    float mToneLeft = 0.0f;
    float mToneRight = 0.0f;
};

}  // namespace soundgen
