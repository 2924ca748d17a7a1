#pragma once

#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

// Runs its children side by side; done when the last one is.
class ParallelTween final : public Tween {
public:
    ParallelTween();
    ParallelTween& Add(std::unique_ptr<Tween> child);
    std::size_t Count() const { return mChildren.size(); }

    // False when a child that has yet to finish has lost its target.
    bool TargetAlive() const override;

protected:
    float Advance(float dt) override;

private:
    std::vector<std::unique_ptr<Tween>> mChildren;
};

} // namespace engine
