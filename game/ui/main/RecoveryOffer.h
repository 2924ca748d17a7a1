#pragma once

#include "engine/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// A fresh install's way out of starting over: while the first tutorial runs (and the backend's
// login holds) a small button above it opens the settings panel, above the tutorial too, where
// a recovery code from another computer brings that game here. Gone once the tutorial is done.
// Type "RecoveryOffer", on the button.
class RecoveryOffer : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    void OnClick();
    bool Offered() const;

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;

private:
    engine::GameObject* mBody = nullptr; // the button's visible part
    bool mLifted = false;
};

} // namespace Vornhal
