/*
 * Keeps a value from 0 to 1 and mirrors it in the fill and handle objects. A press or drag becomes
 * a fraction of the rect's width in SetFromPointer and passes through SetValue, which stores it,
 * calls Show and then notifies the listeners.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Register(ComponentRegistry& registry)
{
    registry.Register<Slider>("Slider")
        .Bind("value", &Slider::mValue)
        .Bind("interactable", &Slider::mInteractable)
        .Bind("fill", &Slider::mFillPath)
        .Bind("handle", &Slider::mHandlePath);
}

void Slider::OnCreated()
{
    mValue = std::clamp(mValue, 0.f, 1.f);
    if (!mFillPath.empty())
        mFill = RequireChild(mFillPath);
    if (!mHandlePath.empty())
        mHandle = RequireChild(mHandlePath);
    Show();
}

std::optional<bool> Slider::Interactable() const
{
    return mInteractable && GroupsAllowInteraction(Object());
}

void Slider::SetValue(float value, bool notify)
{
    // NaN would pass through the clamp, so values that are not finite become 0.
    value = std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f;
    // An unchanged value stops here, so a listener that sets the same value again does not cause a
    // loop.
    if (value == mValue)
        return;
    mValue = value;
    Show();
    if (notify)
        mChanged.Invoke(mValue);
}

void Slider::SetFromPointer(Vec2 world)
{
    const Rect local = Transform().LocalRect();
    if (local.width <= 0.f)
        return;
    const Vec2 p = Transform().WorldToLocal(world);
    // With local.x -50 and width 200, a pointer at 0 gives 0.25. Positions beyond the edges are
    // clamped by SetValue.
    SetValue((p.x - local.x) / local.width);
}

void Slider::Show()
{
    if (GameObject* fill = mFill.Get()) {
        Image* image = fill->GetComponent<Image>();
        if (image != nullptr && image->GetKind() == Image::Kind::Filled) {
            image->SetFillAmount(mValue);
        } else {
            RectTransform& t = fill->Transform();
            t.SetAnchorMax({mValue, t.AnchorMax().y});
        }
    }
    if (GameObject* handle = mHandle.Get()) {
        RectTransform& t = handle->Transform();
        // Both horizontal anchors meet at the value, so the handle moves without stretching; its
        // vertical anchors are kept.
        t.SetAnchors({mValue, t.AnchorMin().y}, {mValue, t.AnchorMax().y});
    }
}

} // namespace engine
