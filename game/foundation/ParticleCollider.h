#pragma once

#include "engine/scene/Component.h"
#include "game/foundation/HookEvent.h"

namespace Vornhal {

// Passes on when a particle of this object's effect hits another object. The engine's particles
// do not collide (they fly through everything), so no engine event calls OnParticleCollision;
// it stays for a particle system that one day does.
class ParticleCollider : public engine::Component {
public:
    HookEvent<engine::GameObject&> _OnParticleCollision;

    void OnParticleCollision(engine::GameObject& other) { _OnParticleCollision.Invoke(other); }
};

} // namespace Vornhal
