#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PropertyReaders.h"

namespace engine {

void Button::Register(ComponentRegistry& registry)
{
    registry.Register<Button>("Button")
        .Bind("interactable", &Button::mInteractable)
        .Bind("normalColor", &Button::mNormal)
        .Bind("pressedColor", &Button::mPressedColor)
        .Bind("disabledColor", &Button::mDisabled)
        .Bind("target", &Button::mTargetPath)
        .Bind("backKey", &Button::mBackKey)
        .Custom("disabledLook", [](Button& c, const nlohmann::json& v, std::string& e) {
            return ReadChoice(v, {"grey", "dark", "tint"}, c.mDisabledLook, e);
        });
}

namespace {

int Luminance(Color c)
{
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

// A grey of the panel's own brightness, squeezed into a narrow band so that the button reads
// flat; slightly cool, like the rest of the palette.
Color PanelGrey(Color own, bool dark)
{
    const int l = Luminance(own);
    const int v = dark ? 82 + l * 18 / 100 : 162 + l * 22 / 100;
    auto byte = [](int x) { return static_cast<std::uint8_t>(std::clamp(x, 0, 255)); };
    return {byte(v - 4), byte(v), byte(v + 8), 255};
}

} // namespace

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
    // Drops a press in progress, so enabling the button again does not bring back the pressed
    // colour.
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
    const auto look = static_cast<DisabledLook>(mDisabledLook);
    if (look != DisabledLook::Tint)
        ApplyDisabledLook(!mInteractable);
    // The grey look stands for the button's own switch; a group that blocks input only tints.
    const bool tintOff = look == DisabledLook::Tint ? !*Interactable() : mInteractable && !*Interactable();
    if (Image* image = mTarget.Get())
        image->SetStateTint(tintOff ? mDisabled : mPressed ? mPressedColor : mNormal);
}

void Button::ApplyDisabledLook(bool on)
{
    // While off, the look follows graphics that appear or change colour below the button.
    if (!on && !mLookShown)
        return;
    mLookShown = on;
    LookOn(Object(), on);
}

void Button::LookOn(GameObject& object, bool on)
{
    const bool dark = static_cast<DisabledLook>(mDisabledLook) == DisabledLook::Dark;
    for (Image* image : object.GetComponents<Image>()) {
        std::optional<StateLook> look;
        const Color own = image->GetColor();
        if (!on)
            look = std::nullopt;
        else if (!image->SpriteKey().empty())
            look = StateLook{{205, 208, 216, 120}, false}; // pictures fade
        else if (own.a >= 128)
            look = StateLook{PanelGrey(own, dark), true};
        else if (Luminance(own) > 160)
            look = StateLook{{255, 255, 255, 0}, true}; // no shine: flat
        // Faint dark panels are shadows: they stay.
        if (image->GetStateLook() != look)
            image->SetStateLook(look);
    }
    for (Label* label : object.GetComponents<Label>()) {
        std::optional<StateLook> look;
        if (on)
            look = dark ? StateLook{{255, 255, 255, 200}, false} // its own colour, a little dimmer
                        : StateLook{{92, 100, 116, 255}, true};
        if (label->GetStateLook() != look)
            label->SetStateLook(look);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        // A button inside keeps its own look.
        if (child.GetComponent<Button>() == nullptr)
            LookOn(child, on);
    }
}

} // namespace engine
