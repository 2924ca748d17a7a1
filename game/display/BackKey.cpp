/*
 * Lets one press of the back key be used once: Take records the application and frame of its
 * success, and Pressed then answers false for the rest of that frame.
 */
#include "game/display/BackKey.h"

#include "engine/app/Application.h"
#include "engine/app/FrameClock.h"
#include "engine/app/ViewSystem.h"

#include <cstdint>

namespace Vornhal {

namespace {

struct Taken {
    const engine::Application* app = nullptr;
    std::uint64_t frame = 0;
};

Taken& LastTaken()
{
    static Taken taken;
    return taken;
}

} // namespace

bool BackKey::Pressed(engine::Application& app)
{
    engine::ViewSystem* view = engine::ViewSystem::Of(app);
    if (view == nullptr || !view->Input().BackPressed())
        return false;
    const Taken& taken = LastTaken();
    // Both must match, so another application at the same frame number still sees its own press.
    return taken.app != &app || taken.frame != app.Clock().FrameCount();
}

bool BackKey::Take(engine::Application& app)
{
    if (!Pressed(app))
        return false;
    LastTaken() = {&app, app.Clock().FrameCount()};
    return true;
}

} // namespace Vornhal
