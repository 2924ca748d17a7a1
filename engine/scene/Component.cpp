/*
 * Passes a component's requests on to the object, the tree or the application's routine scheduler.
 * Those calls go through mObject, so the component must be attached to an object first. Switching
 * it on or off stores a flag here and leaves the resulting hooks to ComponentDriver::UpdateLive.
 */
#include "engine/scene/Component.h"

#include "engine/app/Application.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ComponentDriver.h"
#include "engine/scene/InstantiateReport.h"
#include "engine/scene/ObjectTree.h"

#include <spdlog/spdlog.h>

#include <typeinfo>

namespace engine {

Component::~Component() = default;

RectTransform& Component::Transform() const
{
    return mObject->Transform();
}

Application& Component::App() const
{
    return mObject->App();
}

std::string Component::TypeName() const
{
    // Components made by ComponentType::Create carry their name already. For others, typeid(*this)
    // gives the derived class, because Component is polymorphic.
    if (!mTypeName.empty())
        return mTypeName;
    std::string name = App().Registry().NameOf(typeid(*this));
    return name.empty() ? std::string(typeid(*this).name()) : name;
}

void Component::SetEnabled(bool enabled)
{
    if (mEnabled == enabled)
        return;
    mEnabled = enabled;
    // Before creation the flag is just stored; when GameObject::AddComponent creates the
    // component, the UpdateLive it runs afterwards picks the flag up.
    if (mCreated)
        ComponentDriver::UpdateLive(*this);
}

void Component::Destroy()
{
    mObject->Tree().MarkDestroy(*this);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    return App().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutines()
{
    App().Routines().StopHost(*this);
}

GameObject* Component::FindChild(std::string_view path) const
{
    return mObject->FindChild(path);
}

GameObject* Component::RequireChild(std::string_view path) const
{
    GameObject* found = FindChild(path);
    if (found == nullptr)
        ReportMissing(path, "node");
    return found;
}

void Component::ReportMissing(std::string_view path, std::string_view what) const
{
    if (InstantiateReport* report = mObject->Tree().ActiveReport())
        report->AddUnresolved(mObject->Path(), std::string(path), std::string(what));
    else
        spdlog::warn("{}: unresolved reference '{}' ({})", mObject->Path(), path, what);
}

} // namespace engine
