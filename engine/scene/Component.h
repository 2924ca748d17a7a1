#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/ChangeMark.h"
#include "engine/scene/Color.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Application;
class GameObject;
class RectTransform;

// A piece of behaviour on a GameObject. Derive, override the hooks you need (never call the base:
// they are empty), and add it with GameObject::AddComponent<T>() or through the registry from a
// template. The object owns its components.
//
// A component is live while it is enabled and its object is active in the hierarchy.
// Hook order (the tree calls them; each hook runs at most once per event):
//   OnCreated        once, right after AddComponent; for a template or scene, after the whole tree
//                    has been built and every property set (parents first, components in listed
//                    order), so child paths resolve. Runs whether or not the object is active.
//   OnEnabled        each time it becomes live, the first time right after OnCreated (for a
//                    template: after every OnCreated of that template).
//   OnStart          once, at the start of the each-frame pass of the first frame it is live in,
//                    before its first OnFrame.
//   OnFrame(dt)      each frame while live, after the routine pass; dt in seconds.
//   OnLateFrame(dt)  each frame while live, after every OnFrame.
//   OnFocusChanged   when the application gains or loses focus (to live components).
//   OnQuit           once, when the application quits (to live components), before any teardown.
//   OnDisabled       each time it stops being live, and before OnDestroyed when it was live.
//                    Its routines are stopped first.
//   OnDestroyed      once, at the end of the frame it (or its object) was destroyed in, or when
//                    the application closes. The object and its children still exist meanwhile.
// Each-frame hooks run in the order the components were created. Components that become live
// during a frame get OnStart/OnFrame from the next frame on.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& Object() const { return *mObject; }
    RectTransform& Transform() const;
    Application& App() const;
    // The registered type name, or the C++ type name when the type was never registered.
    std::string TypeName() const;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    bool IsLive() const { return mLive; }
    // Marks the component for destruction at the end of the frame; its object stays.
    void Destroy();
    bool IsDestroying() const { return mDestroying; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine hosted by this component (see Waits.h); it dies when this component is
    // switched off or destroyed. Runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutines();

    // View references by child path below this component's object ("Panel/buttonBuy"). Find* give
    // none quietly; Require* also record an unresolved reference (this object's path, the wanted
    // path) in the report of the template being instantiated, or log it outside instantiation.
    GameObject* FindChild(std::string_view path) const;
    GameObject* RequireChild(std::string_view path) const;
    template <class T>
    T* Require(std::string_view path) const;

    // Queries for the automation driver and hit tests; widgets override them.
    virtual std::optional<std::string> DisplayedText() const { return std::nullopt; }
    virtual std::optional<bool> Interactable() const { return std::nullopt; }

    // Colour seams for fades and animations: images, labels and group opacity override them.
    // Alpha is 0..1; a component without a colour answers none and ignores the setters.
    virtual std::optional<float> Alpha() const { return std::nullopt; }
    virtual void SetAlpha(float /*alpha*/) {}
    virtual std::optional<Color> Tint() const { return std::nullopt; }
    virtual void SetTint(Color /*tint*/) {}

    // A named message from data (an animation clip's event, e.g. "HideSelf"); true when this
    // component knows the name. See engine/anim/Messages.h.
    virtual bool HandleMessage(std::string_view /*name*/) { return false; }

    std::weak_ptr<const void> WeakToken() const { return mLife.Watch(); }

    // Marks a change in what this component draws (see ChangeMark).
    void MarkChanged() const { ChangeMark::Touch(mObject); }

protected:
    Component() = default;

    // Stores a value drawing reads; marks a change when it differs.
    template <class T, class V>
    void SetDrawn(T& field, V&& value)
    {
        ChangeMark::Set(field, std::forward<V>(value), mObject);
    }

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnStart() {}
    virtual void OnFrame(float /*dt*/) {}
    virtual void OnLateFrame(float /*dt*/) {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnQuit() {}
    virtual void OnDestroyed() {}

private:
    friend class GameObject;
    friend class ObjectTree;
    friend class ComponentDriver;
    friend class ComponentType;

    void ReportMissing(std::string_view path, std::string_view what) const;

    LifeToken mLife;
    GameObject* mObject = nullptr;
    std::string mTypeName;          // set by the registry
    std::size_t mSlot = 0;          // index in the tree's frame list
    bool mEnabled = true;
    bool mCreated = false;          // OnCreated has run
    bool mLive = false;
    bool mStarted = false;
    bool mDestroying = false;       // marked
    bool mDestroyed = false;        // OnDestroyed has run or is running
};

} // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const
{
    return mObject->GetComponent<T>();
}

template <class T>
T* Component::Require(std::string_view path) const
{
    GameObject* target = FindChild(path);
    T* found = target != nullptr ? target->GetComponent<T>() : nullptr;
    if (found == nullptr)
        ReportMissing(path, target == nullptr ? "node" : "component");
    return found;
}

} // namespace engine
