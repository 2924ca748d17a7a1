#pragma once

#include "engine/tween/CompositeTween.h"

namespace engine {

// Runs its children one after another; time left over by one child flows into the next.
class SequenceTween final : public CompositeTween {
protected:
    float Advance(float dt) override;

private:
    std::size_t mCurrent = 0;
};

} // namespace engine
