#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace engine {
class CanvasScaler;
class ComponentRegistry;
class Label;
} // namespace engine

namespace Vornhal {

// Captures the invitation picture: shows the capture canvas and `invitePanel` (filled with the
// player's invitation code and link), writes the rectangle `rect` of the drawn frame as
// "<data folder>/<fileName>.png" and hides them again. The engine has one camera, the view's,
// so `shotcutCamera` has no counterpart. Nothing in the game starts a capture at present.
// Type "ShotcutMannager"; children "canvas" (CanvasScaler), "canvas/rect", "invitePanel" below
// it, with the optional labels "textCode" and "textLink".
class ShotcutMannager : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);
    // The last one created, while it lives.
    static ShotcutMannager* Instance();

    // `fileName` is a plain file name without extension; anything else is refused.
    engine::Routine CaptureInvite(std::string fileName);

protected:
    void OnCreated() override;

private:
    static inline engine::Handle<ShotcutMannager> sInstance;

    engine::CanvasScaler* canvas = nullptr;
    engine::GameObject* rect = nullptr;
    engine::GameObject* invitePanel = nullptr;
    engine::Label* textCode = nullptr;
    engine::Label* textLink = nullptr;
};

} // namespace Vornhal
