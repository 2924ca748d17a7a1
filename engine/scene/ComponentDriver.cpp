/*
 * Turns a component's state flags into hook calls, each guarded so that a repeated call does
 * nothing. Liveness is recomputed only in UpdateLive, which Destroy reuses for the switch-off; the
 * per-frame drivers just read the result.
 */
#include "engine/scene/ComponentDriver.h"

#include "engine/app/Application.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ChangeMark.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTree.h"

namespace engine {

void ComponentDriver::Create(Component& c)
{
    if (c.mCreated)
        return;
    // Set before the hook, so a nested Create returns early.
    c.mCreated = true;
    c.Object().Tree().Register(c);
    c.OnCreated();
}

void ComponentDriver::UpdateLive(Component& c)
{
    const bool live = c.mCreated && !c.mDestroyed && c.mEnabled && c.Object().ActiveInHierarchy();
    if (live == c.mLive)
        return;
    // Stored before the hooks run, so a hook that triggers UpdateLive again compares against the
    // new state.
    c.mLive = live;
    ChangeMark::Touch(c.mObject);
    if (live) {
        c.OnEnabled();
    } else {
        c.App().Routines().StopHost(c);
        c.OnDisabled();
    }
}

void ComponentDriver::Destroy(Component& c)
{
    if (c.mDestroyed)
        return;
    c.mDestroying = true;
    // Forces UpdateLive to compute false, so a live component gets OnDisabled before OnDestroyed.
    c.mDestroyed = true;
    UpdateLive(c);
    if (c.mCreated)
        c.OnDestroyed();
}

void ComponentDriver::Start(Component& c)
{
    if (c.mLive && !c.mStarted) {
        c.mStarted = true;
        c.OnStart();
    }
}

void ComponentDriver::Frame(Component& c, float dt)
{
    // A component enabled after this frame's Start calls has mStarted false and is skipped.
    if (c.mLive && c.mStarted)
        c.OnFrame(dt);
}

void ComponentDriver::LateFrame(Component& c, float dt)
{
    if (c.mLive && c.mStarted)
        c.OnLateFrame(dt);
}

void ComponentDriver::Focus(Component& c, bool focused)
{
    if (c.mLive)
        c.OnFocusChanged(focused);
}

void ComponentDriver::Quit(Component& c)
{
    if (c.mLive)
        c.OnQuit();
}

} // namespace engine
