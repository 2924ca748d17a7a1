#include "engine/tween/ParallelTween.h"

#include <algorithm>

namespace engine {

float ParallelTween::Advance(float dt)
{
    bool allDone = true;
    float left = dt;
    for (const auto& child : mChildren) {
        if (child->Done())
            continue;
        // The child that finishes last leaves the least time over.
        left = std::min(left, child->Step(dt));
        allDone = allDone && child->Done();
    }
    return allDone ? left : -1.f;
}

} // namespace engine
