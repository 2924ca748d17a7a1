/*
 * Runs the whole steps FixedStep releases each frame, sometimes none, turning the acceleration
 * read into the stored gravity.
 */
#include "game/foundation/GravityController.h"

namespace Vornhal {

void GravityController::FixedUpdate()
{
    const engine::Vec2 acceleration = mSource ? mSource() : engine::Vec2{};
    mGravity = {acceleration.x * Force, acceleration.y * Force};
}

void GravityController::OnFrame(float dt)
{
    for (int i = mSteps.Advance(dt); i > 0; --i)
        FixedUpdate();
}

} // namespace Vornhal
