#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;

// Text in the object's rect. Type "Label":
//   text        UTF-8; with richText, `<size=N>...</size>` changes the size of a stretch
//   fontSize    reference units (default 32)
//   color       "#RRGGBB[AA]"
//   align       "left" | "center" | "right";  valign "top" | "middle" | "bottom"
//   wrap        break lines at the rect's width (default true); "\n" always breaks
//   richText    default true
//   raycastTarget default false
// The driver's text lookups see the text without tags.
class Label final : public Component, public Graphic {
public:
    static void Register(ComponentRegistry& registry);

    void Draw(Painter& painter) override;
    bool RaycastTarget() const override { return mRaycastTarget; }
    std::optional<std::string> DisplayedText() const override;

    const std::string& Text() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }
    Color GetColor() const { return mColor; }
    void SetColor(Color c) { mColor = c; }
    std::optional<float> Alpha() const override { return mColor.a / 255.f; }
    void SetAlpha(float alpha) override { mColor.a = ToByte(alpha); }
    std::optional<Color> Tint() const override { return mColor; }
    void SetTint(Color c) override { mColor = c; }
    float FontSize() const { return mFontSize; }
    void SetFontSize(float size) { mFontSize = size; }
    // Width of the last line as last drawn, in reference units (0 before the first draw).
    float LastLineWidth() const { return mLastLineWidth; }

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
    void Layout(Painter& painter, float pixelsPerUnit, float widthPixels);

    std::string mText;
    float mFontSize = 32.f;
    Color mColor{};
    int mAlign = 1;
    int mVAlign = 1;
    bool mWrap = true;
    bool mRichText = true;
    bool mRaycastTarget = false;

    // Layout cache: valid while text, size, scale and width stay the same.
    std::string mLaidText;
    float mLaidSize = 0.f;
    float mLaidScale = 0.f;
    float mLaidWidth = -1.f;
    bool mLaidWrap = true;
    std::vector<Line> mLines;
    float mLastLineWidth = 0.f;
};

} // namespace engine
