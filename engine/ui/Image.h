#pragma once

#include "engine/scene/ChangeMark.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>

namespace engine {

class ComponentRegistry;

// A picture filling the object's rect. Type "Image":
//   sprite        key ("panel" -> Sprites/panel.svg or .png); empty: a plain (rounded) panel
//   color         tint and alpha, "#RRGGBB[AA]"
//   imageType     "simple" | "sliced" (9-slice with `border`) | "filled" (`fillMethod`, `fillAmount`)
//   border        [left, top, right, bottom] in sprite units, for sliced
//   fillMethod    "horizontal" (from the left) | "radial" (clockwise from the top)
//   fillAmount    0..1
//   cornerRadius  reference units, for an untextured panel
//   raycastTarget true: pointer hit tests find it (default)
class Image final : public Component, public Graphic {
public:
    enum class Kind { Simple, Sliced, Filled };
    enum class Fill { Horizontal, Radial };

    static void Register(ComponentRegistry& registry);

    void Draw(Painter& painter) override;
    bool RaycastTarget() const override { return mRaycastTarget; }

    const std::string& SpriteKey() const { return mSprite; }
    void SetSprite(std::string key) { SetDrawn(mSprite, std::move(key)); }
    Color GetColor() const { return mColor; }
    void SetColor(Color c) { SetDrawn(mColor, c); }
    // A second colour multiplied in, for widgets that tint their graphic by state (buttons).
    void SetStateTint(Color c) { SetDrawn(mTint, c); }
    Color StateTint() const { return mTint; }
    // A widget's state look over the image's own colour (none: the colour as it is).
    void SetStateLook(std::optional<StateLook> look) { SetDrawn(mLook, look); }
    const std::optional<StateLook>& GetStateLook() const { return mLook; }
    // Fades and animated colour act on the image's own colour.
    std::optional<float> Alpha() const override { return mColor.a / 255.f; }
    void SetAlpha(float alpha) override { SetDrawn(mColor.a, ToByte(alpha)); }
    std::optional<Color> Tint() const override { return mColor; }
    void SetTint(Color c) override { SetDrawn(mColor, c); }
    float FillAmount() const { return mFillAmount; }
    void SetFillAmount(float amount);
    Kind GetKind() const { return static_cast<Kind>(mKind); }
    void SetRaycastTarget(bool on) { mRaycastTarget = on; }

private:
    std::string mSprite;
    Color mColor{};
    Color mTint{};
    std::optional<StateLook> mLook;
    int mKind = 0;
    int mFill = 0;
    float mFillAmount = 1.f;
    float mBorder[4] = {0.f, 0.f, 0.f, 0.f};
    float mCornerRadius = 0.f;
    bool mRaycastTarget = true;
};

// Component-wise product of two colours.
Color Multiply(Color a, Color b);

} // namespace engine
