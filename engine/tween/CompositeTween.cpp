/*
 * Stores child tweens and checks the targets of those still running.
 */
#include "engine/tween/CompositeTween.h"

#include <algorithm>

namespace engine {

CompositeTween& CompositeTween::Add(std::unique_ptr<Tween> child)
{
    if (child)
        mChildren.push_back(std::move(child));
    return *this;
}

bool CompositeTween::TargetAlive() const
{
    // Finished children may lose their targets; an empty composite counts as alive.
    return std::all_of(mChildren.begin(), mChildren.end(),
                       [](const auto& child) { return child->Done() || child->TargetAlive(); });
}

} // namespace engine
