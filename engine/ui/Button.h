#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <string>

namespace engine {

class ComponentRegistry;
class Image;

// A tappable widget. Type "Button":
//   interactable                               default true
//   normalColor, pressedColor, disabledColor   tints of the target image
//   target   child path of the image to tint ("" : the image on this object)
//   disabledLook  how a button that is switched off looks:
//            "grey" (default): flat grey panels, no shine, faded pictures, grey text;
//            "dark": the same in dark grey, keeping the texts' own colours (light texts);
//            "tint": only disabledColor multiplied into the target
//   backKey  the back key (Escape) taps it while it is the topmost such button showing, and then
//            goes no further: a full-screen layer's own close button (default false)
// Clicks fire on release over the button; a drag that a scroll list takes cancels the press.
class Button final : public Component, public PointerHandler {
public:
    static void Register(ComponentRegistry& registry);

    void AddClickListener(std::function<void()> fn) { mClick.Add(std::move(fn)); }
    void RemoveAllClickListeners() { mClick.Clear(); }
    std::size_t ClickListenerCount() const { return mClick.Count(); }
    // Fires the listeners as a tap would (only when interactable).
    void Click();

    bool IsInteractable() const { return mInteractable; }
    bool TakesBackKey() const { return mBackKey; }
    void SetTakesBackKey(bool on) { mBackKey = on; }
    void SetInteractable(bool on);
    bool IsPressed() const { return mPressed; }
    enum class DisabledLook { Grey, Dark, Tint };
    // Whether the disabled look is on the button's graphics now.
    bool ShowsDisabledLook() const { return mLookShown; }
    std::optional<bool> Interactable() const override;

    bool AcceptsPointer() const override { return mInteractable; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override { Click(); }
    void OnPointerCancel() override;

protected:
    void OnCreated() override;
    void OnLateFrame(float dt) override;

private:
    void ApplyTint();
    void ApplyDisabledLook(bool on);
    void LookOn(GameObject& object, bool on);

    bool mInteractable = true;
    bool mBackKey = false;
    Color mNormal{};
    Color mPressedColor{200, 200, 200, 255};
    Color mDisabled{160, 160, 160, 200};
    std::string mTargetPath;
    Handle<Image> mTarget;
    int mDisabledLook = 0;
    bool mLookShown = false;
    bool mPressed = false;
    Listeners<> mClick;
};

} // namespace engine
