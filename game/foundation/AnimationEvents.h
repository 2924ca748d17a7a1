#pragma once

#include "engine/scene/Component.h"
#include "game/foundation/HookEvent.h"

namespace Vornhal {

// Targets for animation data: a clip calls OnComplete or HideSelf at a point of its timeline.
class AnimationEvents : public engine::Component {
public:
    HookEvent<engine::GameObject&> _OnComplete;

    // Tells the subscribers, if any, that the clip has reached its end, with this object.
    void OnComplete();
    // Hides this object.
    void HideSelf();

protected:
    bool HandleMessage(std::string_view name) override;
};

} // namespace Vornhal
