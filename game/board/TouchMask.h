#pragma once

#include "engine/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// Switches the board's drags off while its object is shown (any screen element: a dialog, the
// tutorial's overlay). Masks count: input returns when the last one hides. Type "TouchMask".
class TouchMask : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool mCounted = false;
};

} // namespace Vornhal
