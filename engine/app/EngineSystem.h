#pragma once

namespace engine {

class Application;

// An engine-wide service with its own points in the frame: the window, renderer, input and sound
// systems plug in here, so the loop never needs editing. The application calls the hooks of its
// systems in the order they were added:
//   OnInput        first in the frame (poll events, feed pointer and keys)
//   OnDraw         after the late hooks (draw the tree)
//   OnEndOfFrame   after the end-of-frame routines, before deferred destruction
//   OnShutdown     once, before the objects are destroyed at application teardown
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput(Application& /*app*/) {}
    virtual void OnDraw(Application& /*app*/) {}
    virtual void OnEndOfFrame(Application& /*app*/) {}
    virtual void OnShutdown(Application& /*app*/) {}
};

} // namespace engine
