/*
 * Loops within one step, so with children of 0.1 s a step of 0.25 s finishes two and puts 0.05 s
 * into the third.
 */
#include "engine/tween/SequenceTween.h"

namespace engine {

float SequenceTween::Advance(float dt)
{
    while (mCurrent < mChildren.size()) {
        Tween& child = *mChildren[mCurrent];
        const float left = child.Step(dt);
        if (!child.Done())
            return -1.f;
        ++mCurrent;
        dt = left;
    }
    return dt;
}

} // namespace engine
