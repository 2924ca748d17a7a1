/*
 * Ties each foundation component type to a text name in the registry, and binds three of their
 * public fields by name as well.
 */
#include "game/foundation/FoundationComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/AnimationEvents.h"
#include "game/foundation/CustomStateMachine.h"
#include "game/foundation/GravityController.h"
#include "game/foundation/ParticleCollider.h"
#include "game/foundation/StateMachineRunner.h"
#include "game/foundation/TriggerCollider3D.h"

namespace Vornhal {

// Names are matched as text at run time, as in DelayExt::FindComponent, so the compiler does not
// notice when a string and its users drift apart.
void RegisterFoundationComponents(engine::ComponentRegistry& registry)
{
    registry.Register<AnimationEvents>("AnimationEvents");
    registry.Register<CustomStateMachine>("CustomStateMachine").Bind("state", &CustomStateMachine::state);
    registry.Register<TriggerCollider3D>("TriggerCollider3D");
    registry.Register<ParticleCollider>("ParticleCollider");
    registry.Register<GravityController>("GravityController").Bind("Force", &GravityController::Force);
    registry.Register<StateMachineRunner>("StateMachineRunner")
        .Bind("useCustomUpdate", &StateMachineRunner::useCustomUpdate);
}

} // namespace Vornhal
