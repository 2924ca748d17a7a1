/*
 * Step handles completion and the callback, while the virtual Advance decides how the time is
 * spent; its sign tells Step whether to go on.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

Tween::Tween(float duration) : mDuration(std::max(duration, 0.f)) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease)
{
    mEase = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    mOnComplete = std::move(callback);
    return *this;
}

float Tween::Step(float dt)
{
    if (mDone)
        return std::max(dt, 0.f);
    const float left = Advance(std::max(dt, 0.f));
    if (left < 0.f)
        return 0.f;
    mDone = true;
    // Moved out first: the callback may free whatever owns this tween.
    if (auto callback = std::move(mOnComplete))
        callback();
    return left;
}

float Tween::Advance(float dt)
{
    if (!mBegun) {
        mBegun = true;
        Begin();
    }
    mElapsed += dt;
    // With a duration of 0.3 and 0.25 elapsed, a dt of 0.1 lands on exactly 1 and returns 0.05. A
    // zero duration also ends here, before the division below.
    if (mElapsed >= mDuration) {
        Update(1.f);
        return mElapsed - mDuration;
    }
    Update(ApplyEase(mEase, mElapsed / mDuration));
    return -1.f;
}

} // namespace engine
