#pragma once

#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

// A tween made of child tweens (SequenceTween, ParallelTween); it owns them.
class CompositeTween : public Tween {
public:
    CompositeTween& Add(std::unique_ptr<Tween> child);
    std::size_t Count() const { return mChildren.size(); }

    // False when a child that has yet to finish has lost its target.
    bool TargetAlive() const override;

protected:
    CompositeTween() : Tween(0.f) {}

    std::vector<std::unique_ptr<Tween>> mChildren;
};

} // namespace engine
