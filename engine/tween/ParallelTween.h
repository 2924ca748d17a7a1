#pragma once

#include "engine/tween/CompositeTween.h"

namespace engine {

// Runs its children side by side; done when the last one is.
class ParallelTween final : public CompositeTween {
protected:
    float Advance(float dt) override;
};

} // namespace engine
