#include "engine/tween/SequenceTween.h"

namespace engine {

SequenceTween::SequenceTween() : Tween(0.f) {}

SequenceTween& SequenceTween::Add(std::unique_ptr<Tween> child)
{
    if (child)
        mChildren.push_back(std::move(child));
    return *this;
}

bool SequenceTween::TargetAlive() const
{
    for (std::size_t i = mCurrent; i < mChildren.size(); ++i)
        if (!mChildren[i]->TargetAlive())
            return false;
    return true;
}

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
