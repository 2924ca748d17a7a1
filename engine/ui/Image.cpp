/*
 * Draws an image as one textured or plain shape inside its object's rect. Draw settles the final
 * colour first, then converts units to pixels, so that textures are requested at the size they
 * appear on screen. Without a sprite it paints a rounded, radial or flat panel; with one, the
 * image kind selects nine-slice, radial, cropped or whole drawing.
 */
#include "engine/ui/Image.h"

#include "engine/render/Painter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PropertyReaders.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Multiply(Color a, Color b)
{
    // Adding 127 before dividing rounds to nearest, so 255 leaves the other channel unchanged: 255
    // * 200 gives 200, and 128 * 128 gives 64.
    auto m = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void Image::Register(ComponentRegistry& registry)
{
    registry.Register<Image>("Image")
        .Bind("sprite", &Image::mSprite)
        .Bind("color", &Image::mColor)
        .Custom("imageType", [](Image& c, const nlohmann::json& v, std::string& e) {
            // The names stand in the order of Kind, because GetKind casts mKind straight to that
            // enum; keep both in step.
            return ReadChoice(v, {"simple", "sliced", "filled"}, c.mKind, e);
        })
        .Custom("fillMethod", [](Image& c, const nlohmann::json& v, std::string& e) {
            return ReadChoice(v, {"horizontal", "radial"}, c.mFill, e);
        })
        .Custom("border", [](Image& c, const nlohmann::json& v, std::string& e) { return ReadBorder(v, c.mBorder, e); })
        .Bind("fillAmount", &Image::mFillAmount)
        .Bind("cornerRadius", &Image::mCornerRadius)
        .Bind("raycastTarget", &Image::mRaycastTarget);
}

void Image::SetFillAmount(float amount)
{
    SetDrawn(mFillAmount, std::clamp(amount, 0.f, 1.f));
}

void Image::Draw(Painter& painter)
{
    // The tint is multiplied in before the look. A replacing look therefore discards the red,
    // green and blue of both, but still scales their combined alpha.
    const Color colour = mLook ? mLook->Apply(Multiply(mColor, mTint)) : Multiply(mColor, mTint);
    if (colour.a == 0)
        return;
    const Affine2 toWorld = Transform().LocalToWorld();
    const Rect local = Transform().LocalRect();
    const float pixelsPerUnit = painter.Scale() * std::hypot(toWorld.a, toWorld.b);
    TextureCache& textures = painter.Textures();
    // Clamped again because the "fillAmount" binding names the field itself and does not go
    // through SetFillAmount.
    const float fill = std::clamp(mFillAmount, 0.f, 1.f);

    if (mSprite.empty()) {
        if (mCornerRadius > 0.f) {
            // Half the shorter side is the limit, so opposite corners cannot overlap: radius 30 on
            // a 100 by 40 rect becomes 20. At 1.5 pixels per unit the mask radius is 30 pixels,
            // drawn at 20/30 units per texel.
            const float radius = std::min({mCornerRadius, local.width * 0.5f, local.height * 0.5f});
            const int px = std::max(1, static_cast<int>(std::lround(radius * pixelsPerUnit)));
            const Texture mask = textures.RoundedMask(px);
            const float border[4] = {static_cast<float>(px), static_cast<float>(px), static_cast<float>(px),
                                     static_cast<float>(px)};
            painter.DrawSliced(mask, toWorld, local, border, radius / static_cast<float>(px), colour);
        } else if (GetKind() == Kind::Filled && static_cast<Fill>(mFill) == Fill::Radial) {
            painter.DrawRadial(textures.White(), toWorld, local, fill, colour);
        } else {
            Rect r = local;
            if (GetKind() == Kind::Filled)
                r.width *= fill;
            painter.FillQuad(toWorld, r, colour);
        }
        return;
    }

    const auto natural = textures.NaturalSize(mSprite);
    if (!natural)
        return;
    if (GetKind() == Kind::Sliced) {
        // Rasterise at the sprite's own size at this scale; borders keep their size in units.
        const int w = std::max(1, static_cast<int>(std::ceil(natural->x * pixelsPerUnit)));
        const int h = std::max(1, static_cast<int>(std::ceil(natural->y * pixelsPerUnit)));
        const Texture t = textures.Sprite(mSprite, w, h);
        if (!t)
            return;
        // Borders go to the painter in texels, with the inverse scale beside them. At 1.5 texels
        // per unit a border of 10 becomes 15 texels, which again cover 10 units.
        const float texelsPerUnit = static_cast<float>(t.width) / natural->x;
        const float border[4] = {mBorder[0] * texelsPerUnit, mBorder[1] * texelsPerUnit, mBorder[2] * texelsPerUnit,
                                 mBorder[3] * texelsPerUnit};
        painter.DrawSliced(t, toWorld, local, border, 1.f / texelsPerUnit, colour);
        return;
    }
    const int w = std::max(1, static_cast<int>(std::ceil(local.width * pixelsPerUnit)));
    const int h = std::max(1, static_cast<int>(std::ceil(local.height * pixelsPerUnit)));
    const Texture t = textures.Sprite(mSprite, w, h);
    if (GetKind() == Kind::Filled && static_cast<Fill>(mFill) == Fill::Radial) {
        painter.DrawRadial(t, toWorld, local, fill, colour);
    } else if (GetKind() == Kind::Filled) {
        // Rect and texture are cropped by the same fraction, so the picture is revealed, not
        // squeezed: 0.25 of a 200 unit rect shows the sprite's left quarter in 50 units.
        painter.DrawQuad(t, toWorld, {local.x, local.y, local.width * fill, local.height}, {0.f, 0.f, fill, 1.f}, colour);
    } else {
        painter.DrawQuad(t, toWorld, local, {0.f, 0.f, 1.f, 1.f}, colour);
    }
}

} // namespace engine
