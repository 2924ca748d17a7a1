#pragma once

#include "engine/scene/Component.h"
#include "game/foundation/HookEvent.h"

namespace Vornhal {

// Passes on when another collider enters or leaves this object's trigger volume, with (this
// object, the other collider's object). The collision system that detects the overlap calls
// OnTriggerEnter / OnTriggerExit.
class TriggerCollider3D : public engine::Component {
public:
    HookEvent<engine::GameObject&, engine::GameObject&> _OnTriggerEnter;
    HookEvent<engine::GameObject&, engine::GameObject&> _OnTriggerExit;

    void OnTriggerEnter(engine::GameObject& other) { _OnTriggerEnter.Invoke(Object(), other); }
    void OnTriggerExit(engine::GameObject& other) { _OnTriggerExit.Invoke(Object(), other); }
};

} // namespace Vornhal
