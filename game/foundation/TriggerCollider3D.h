#pragma once

#include "engine/input/ColliderContactListener.h"
#include "engine/scene/Component.h"
#include "game/foundation/HookEvent.h"

namespace engine {
class Collider2D;
}

namespace Vornhal {

// Passes on when another object's collider starts or stops overlapping a collider of this
// object (the engine's colliders are flat shapes: the trigger volume is the object's own
// collider), with (this object, the other collider).
class TriggerCollider3D : public engine::Component, public engine::ColliderContactListener {
public:
    HookEvent<engine::GameObject&, engine::Collider2D&> _OnTriggerEnter;
    HookEvent<engine::GameObject&, engine::Collider2D&> _OnTriggerExit;

    void OnTriggerEnter(engine::Collider2D& other) { _OnTriggerEnter.Invoke(Object(), other); }
    void OnTriggerExit(engine::Collider2D& other) { _OnTriggerExit.Invoke(Object(), other); }

    void OnContactEnter(engine::Collider2D& other) override { OnTriggerEnter(other); }
    void OnContactExit(engine::Collider2D& other) override { OnTriggerExit(other); }
};

} // namespace Vornhal
