/*
 * Keeps an on/off state, the two optional graphics that show it, and membership of a ToggleGroup
 * in step. OnEnabled and OnDisabled bracket the membership, while taps and outside callers both
 * change the state through SetIsOn, which updates the graphics, then the group, then the
 * listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Register(ComponentRegistry& registry)
{
    registry.Register<Toggle>("Toggle")
        .Bind("isOn", &Toggle::mIsOn)
        .Bind("interactable", &Toggle::mInteractable)
        .Bind("graphicOn", &Toggle::mOnPath)
        .Bind("graphicOff", &Toggle::mOffPath)
        .Bind("useGroup", &Toggle::mUseGroup);
}

void Toggle::OnCreated()
{
    if (!mOnPath.empty())
        mOnHandle = RequireChild(mOnPath);
    if (!mOffPath.empty())
        mOffHandle = RequireChild(mOffPath);
    ShowState();
}

void Toggle::OnEnabled()
{
    if (!mUseGroup)
        return;
    // The walk starts at the parent, so a group on the toggle's own object is not found.
    for (GameObject* o = Object().Parent(); o != nullptr; o = o->Parent())
        if (auto* group = o->GetComponent<ToggleGroup>()) {
            mGroup = group;
            group->Join(*this);
            return;
        }
}

void Toggle::OnDisabled()
{
    if (ToggleGroup* group = mGroup.Get())
        group->Leave(*this);
    mGroup = nullptr;
}

std::optional<bool> Toggle::Interactable() const
{
    return mInteractable && GroupsAllowInteraction(Object());
}

void Toggle::SetIsOn(bool on, bool notify)
{
    if (mIsOn == on)
        return;
    // Stored before the group hears of it: TurnedOn switches the others off through this same
    // method, and their listeners already see this toggle on.
    mIsOn = on;
    ShowState();
    if (on)
        if (ToggleGroup* group = mGroup.Get())
            group->TurnedOn(*this);
    if (notify)
        mChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&)
{
    if (!*Interactable())
        return;
    ToggleGroup* group = mGroup.Get();
    // Without a group, or with one that allows switching off, a tap on an on toggle turns it off.
    if (!mIsOn || group == nullptr || group->AllowSwitchOff())
        SetIsOn(!mIsOn);
    mTapped.Invoke();
}

void Toggle::ShowState()
{
    if (GameObject* on = mOnHandle.Get())
        on->SetActive(mIsOn);
    if (GameObject* off = mOffHandle.Get())
        off->SetActive(!mIsOn);
}

} // namespace engine
