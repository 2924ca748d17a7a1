#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

void Button::Register(ComponentRegistry& registry)
{
    registry.Register<Button>("Button")
        .Bind("interactable", &Button::mInteractable)
        .Bind("normalColor", &Button::mNormal)
        .Bind("pressedColor", &Button::mPressedColor)
        .Bind("disabledColor", &Button::mDisabled)
        .Bind("target", &Button::mTargetPath)
        .Bind("backKey", &Button::mBackKey);
}

void Button::OnCreated()
{
    mTarget = mTargetPath.empty() ? GetComponent<Image>() : Require<Image>(mTargetPath);
    ApplyTint();
}

void Button::Click()
{
    if (mInteractable && GroupsAllowInteraction(Object()))
        mClick.Invoke();
}

void Button::SetInteractable(bool on)
{
    mInteractable = on;
    if (!on)
        mPressed = false;
    ApplyTint();
}

std::optional<bool> Button::Interactable() const
{
    return mInteractable && GroupsAllowInteraction(Object());
}

void Button::OnPointerDown(const PointerEvent&)
{
    mPressed = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&)
{
    mPressed = false;
    ApplyTint();
}

void Button::OnPointerCancel()
{
    mPressed = false;
    ApplyTint();
}

void Button::OnLateFrame(float)
{
    ApplyTint(); // a group's interactable flag may change without telling the button
}

void Button::ApplyTint()
{
    if (Image* image = mTarget.Get())
        image->SetStateTint(!*Interactable() ? mDisabled : mPressed ? mPressedColor : mNormal);
}

} // namespace engine
