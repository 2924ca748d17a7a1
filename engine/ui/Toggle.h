#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <string>

namespace engine {

class ComponentRegistry;
class ToggleGroup;

// An on/off widget. Type "Toggle":
//   isOn          default false
//   interactable  default true
//   graphicOn     child path shown while on ("" : none)
//   graphicOff    child path shown while off ("" : none)
//   useGroup      join the nearest ToggleGroup above it (default true)
// A tap flips it; in a group that does not allow switching off, tapping the on toggle keeps it on.
class Toggle final : public Component, public PointerHandler {
public:
    static void Register(ComponentRegistry& registry);

    bool IsOn() const { return mIsOn; }
    // Sets the state; listeners hear only of a change, and only when `notify`.
    void SetIsOn(bool on, bool notify = true);
    void AddChangeListener(std::function<void(bool)> fn) { mChanged.Add(std::move(fn)); }
    void RemoveAllChangeListeners() { mChanged.Clear(); }
    // Every tap the toggle takes, after its change (if any) was reported: a tap on a toggle that
    // stays on (in a group) changes nothing but still reaches these.
    void AddTapListener(std::function<void()> fn) { mTapped.Add(std::move(fn)); }
    ToggleGroup* Group() const { return mGroup.Get(); }

    bool IsInteractable() const { return mInteractable; }
    void SetInteractable(bool on) { mInteractable = on; }
    std::optional<bool> Interactable() const override;
    bool AcceptsPointer() const override { return mInteractable; }
    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class ToggleGroup;
    void ShowState();

    bool mIsOn = false;
    bool mInteractable = true;
    bool mUseGroup = true;
    std::string mOnPath;
    std::string mOffPath;
    Handle<GameObject> mOnHandle;
    Handle<GameObject> mOffHandle;
    Handle<ToggleGroup> mGroup;
    Listeners<bool> mChanged;
    Listeners<> mTapped;
};

} // namespace engine
