#pragma once

namespace engine {
class GameObject;
}

namespace Vornhal {

// Layers of the board that must cover the whole screen (the reward bursts over the wallet, the
// tutorial's overlay over the bars) although the board's template is laid inside the screen.
class ScreenLayer {
public:
    ScreenLayer() = delete;

    // Moves `layer` to the end of its scene's root, so it draws above everything else there; its
    // own layout values are kept (a layer that fills its parent then fills the screen).
    static void LiftAboveScene(engine::GameObject& layer);
};

} // namespace Vornhal
