#pragma once

#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

// Runs its children one after another; time left over by one child flows into the next.
class SequenceTween final : public Tween {
public:
    SequenceTween();
    SequenceTween& Add(std::unique_ptr<Tween> child);
    std::size_t Count() const { return mChildren.size(); }

    // False when a child that has yet to finish has lost its target.
    bool TargetAlive() const override;

protected:
    float Advance(float dt) override;

private:
    std::vector<std::unique_ptr<Tween>> mChildren;
    std::size_t mCurrent = 0;
};

} // namespace engine
