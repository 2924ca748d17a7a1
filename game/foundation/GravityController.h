#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"
#include "game/foundation/FixedStep.h"

#include <functional>

namespace Vornhal {

// Tilting the device tilts gravity: at every physics step, gravity = (acceleration x * Force,
// acceleration y * Force). A desktop has no accelerometer: without a source the acceleration
// reads as zero, so gravity is zero, as on a phone lying flat.
class GravityController : public engine::Component {
public:
    float Force = 9.8f;

    // The device's acceleration in g (x right, y up), read at every physics step.
    void SetAccelerationSource(std::function<engine::Vec2()> source) { mSource = std::move(source); }
    // The world gravity set at the last physics step.
    engine::Vec2 Gravity() const { return mGravity; }
    // One physics step (the component runs them itself, every FixedStep::kStep seconds).
    void FixedUpdate();

protected:
    void OnFrame(float dt) override;

private:
    std::function<engine::Vec2()> mSource;
    engine::Vec2 mGravity{};
    FixedStep mSteps;
};

} // namespace Vornhal
