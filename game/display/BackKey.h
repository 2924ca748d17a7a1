#pragma once

namespace engine {
class Application;
}

namespace Vornhal {

// The back key (Escape, or the window's back action) closes one thing a press: the confirm box,
// else the topmost dialog, else a panel of the scene. Each asks Take in its frame hook, the most
// important first to check what lies above it; only the first Take of a press succeeds.
class BackKey {
public:
    BackKey() = delete;

    // True when the back key went down this frame and nobody took it yet this frame.
    static bool Pressed(engine::Application& app);
    static bool Take(engine::Application& app);
};

} // namespace Vornhal
