#include "engine/tween/ParallelTween.h"

#include <algorithm>

namespace engine {

ParallelTween::ParallelTween() : Tween(0.f) {}

ParallelTween& ParallelTween::Add(std::unique_ptr<Tween> child)
{
    if (child)
        mChildren.push_back(std::move(child));
    return *this;
}

bool ParallelTween::TargetAlive() const
{
    return std::all_of(mChildren.begin(), mChildren.end(),
                       [](const auto& child) { return child->Done() || child->TargetAlive(); });
}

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
