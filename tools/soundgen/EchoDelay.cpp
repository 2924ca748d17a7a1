#include "EchoDelay.h"

namespace soundgen {
namespace {

// One-pole low-pass in the loop: the share of the new sample that passes each step.
constexpr float kToneBlend = 0.45f;

}  // namespace

EchoDelay::EchoDelay(std::size_t delay, double feedback)
    : mLeft(delay, 0.0f), mRight(delay, 0.0f), mFeedback(static_cast<float>(feedback))
{
}

void EchoDelay::Process(float inLeft, float inRight, float& outLeft, float& outRight)
{
    outLeft = mLeft[mPosition];
    outRight = mRight[mPosition];
    mToneLeft += kToneBlend * (outLeft - mToneLeft);
    mToneRight += kToneBlend * (outRight - mToneRight);
    // The input enters on the left only; the feedback swaps sides on every pass.
    mLeft[mPosition] = 0.5f * (inLeft + inRight) + mToneRight * mFeedback;
    mRight[mPosition] = mToneLeft * mFeedback;
    mPosition = (mPosition + 1) % mLeft.size();
}

}  // namespace soundgen
