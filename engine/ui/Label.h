#pragma once

#include "engine/scene/ChangeMark.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;
class FontLibrary;

// Text in the object's rect. Type "Label":
//   text        UTF-8; with richText, `<size=N>...</size>` changes the size of a stretch
//   fontSize    reference units (default 32)
//   color       "#RRGGBB[AA]"
//   align       "left" | "center" | "right";  valign "top" | "middle" | "bottom"
//   wrap        break lines at the rect's width (default true); "\n" always breaks
//   richText    default true
//   raycastTarget default false
//   fit         "none" (default) | "shrink": text that overflows the rect is drawn smaller, down to
//               minFontSize, and what still does not fit is cut with "…" (wrapped text: by the
//               rect's height; one line: by its width)
//   minFontSize reference units (default 60 % of fontSize)
// The driver's text lookups see the whole text without tags.
class Label final : public Component, public Graphic {
public:
    static void Register(ComponentRegistry& registry);

    void Draw(Painter& painter) override;
    bool RaycastTarget() const override { return mRaycastTarget; }
    std::optional<std::string> DisplayedText() const override;

    const std::string& Text() const { return mText; }
    void SetText(std::string text) { SetDrawn(mText, std::move(text)); }
    Color GetColor() const { return mColor; }
    void SetColor(Color c) { SetDrawn(mColor, c); }
    std::optional<float> Alpha() const override { return mColor.a / 255.f; }
    void SetAlpha(float alpha) override { SetDrawn(mColor.a, ToByte(alpha)); }
    std::optional<Color> Tint() const override { return mColor; }
    void SetTint(Color c) override { SetDrawn(mColor, c); }
    // A widget's state look over the label's own colour (none: the colour as it is).
    void SetStateLook(std::optional<StateLook> look) { SetDrawn(mLook, look); }
    const std::optional<StateLook>& GetStateLook() const { return mLook; }
    float FontSize() const { return mFontSize; }
    void SetFontSize(float size) { SetDrawn(mFontSize, size); }
    // Width of the last line as last laid out (Measure, Draw), in reference units (0 before).
    float LastLineWidth() const { return mLastLineWidth; }

    enum class Fit { None, Shrink };
    Fit GetFit() const { return static_cast<Fit>(mFit); }
    void SetFit(Fit fit) { SetDrawn(mFit, static_cast<int>(fit)); }
    void SetMinFontSize(float size) { SetDrawn(mMinFontSize, size); }
    // As last drawn: the font size used after fitting, and whether the text was cut.
    float FittedFontSize() const { return mFittedSize; }
    bool Truncated() const { return mTruncated; }
    // Lines break at this width (reference units) instead of the rect's, for holders that size
    // the rect after the text; none: the rect's width.
    void SetLayoutWidth(std::optional<float> units) { SetDrawn(mLayoutWidth, units); }
    // Width and height of the text block as last laid out, in reference units (0 before).
    Vec2 TextSize() const { return mTextSize; }
    // Lays the text out as it will be drawn at `pixelsPerUnit` of the canvas (drawing does it
    // too; holders that size themselves after the text call it before).
    void Measure(FontLibrary& fonts, float pixelsPerUnit);

private:
    struct Piece {
        std::string text;
        int pixelSize = 0;
        int x = 0;      // pixels from the line start
        int width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
        int height = 0;
        int ascent = 0;
    };
    void Layout(FontLibrary& fonts, float pixelsPerUnit, float widthPixels, float sizeScale);
    void LayoutFitted(FontLibrary& fonts, float pixelsPerUnit, float widthPixels, float heightPixels);
    bool Overflows(float widthPixels, float heightPixels) const;
    void CutWithEllipsis(FontLibrary& fonts, float widthPixels, float heightPixels);

    std::string mText;
    float mFontSize = 32.f;
    Color mColor{};
    std::optional<StateLook> mLook;
    int mAlign = 1;
    int mVAlign = 1;
    bool mWrap = true;
    bool mRichText = true;
    bool mRaycastTarget = false;
    int mFit = 0;
    float mMinFontSize = 0.f; // 0: 60 % of the font size
    std::optional<float> mLayoutWidth;

    // Layout cache: valid while text, size, scale and width stay the same.
    std::string mLaidText;
    float mLaidSize = 0.f;
    float mLaidScale = 0.f;
    float mLaidWidth = -1.f;
    bool mLaidWrap = true;
    float mLaidHeight = -1.f;
    int mLaidFit = 0;
    float mLaidMin = 0.f;
    std::vector<Line> mLines;
    float mLastLineWidth = 0.f;
    float mFittedSize = 0.f;
    bool mTruncated = false;
    Vec2 mTextSize{};
};

} // namespace engine
