/*
 * Breaks text into lines of same-sized pieces and draws each piece as a texture. Draw works out
 * the pixel scale, calls Layout when one of the inputs it remembers has changed, then places the
 * stored lines. Layout counts in whole pixels, since fonts are measured at pixel sizes, and Draw
 * divides by pixelsPerUnit to get back to local units. Alignment and colour are applied while
 * drawing, so changing them needs no new layout.
 */
#include "engine/ui/Label.h"

#include "engine/render/FontLibrary.h"
#include "engine/render/Painter.h"
#include "engine/render/RichText.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PropertyReaders.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Splits text into pieces that may start a new line: words with their trailing spaces, single
// CJK characters, and "\n" on its own.
std::vector<std::string> BreakPieces(const std::string& text)
{
    // "Hi 5 cars\nok" gives "Hi ", "5 ", "cars", "\n" and "ok". Joined together, the pieces give
    // back the input.
    std::vector<std::string> out;
    std::string current;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Reads the UTF-8 length from the lead byte: 0xE6 >> 4 is 14, so three bytes. A stray
        // continuation byte counts as one, so the loop always moves on, and substr shortens a
        // character cut off at the end.
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        const std::string ch = text.substr(i, len);
        i += len;
        if (ch == "\n") {
            if (!current.empty())
                out.push_back(current);
            out.push_back("\n");
            current.clear();
        } else if (len >= 3) { // CJK and other wide scripts break anywhere
            if (!current.empty() && current.back() != ' ' && static_cast<unsigned char>(current.back()) < 0x80) {
                out.push_back(current);
                current.clear();
            }
            current += ch;
            out.push_back(current);
            current.clear();
        } else {
            // Breaks at the first character after a space, not at the space, so a run of spaces
            // stays with the word before it.
            if (!current.empty() && current.back() == ' ' && ch != " ") {
                out.push_back(current);
                current.clear();
            }
            current += ch;
        }
    }
    if (!current.empty())
        out.push_back(current);
    return out;
}

} // namespace

void Label::Register(ComponentRegistry& registry)
{
    registry.Register<Label>("Label")
        .Bind("text", &Label::mText)
        .Bind("fontSize", &Label::mFontSize)
        .Bind("color", &Label::mColor)
        .Custom("align", [](Label& c, const nlohmann::json& v, std::string& e) {
            // The order matters: Draw tests mAlign for 1 (center) and 2 (right), and mVAlign for 1
            // (middle) and 2 (bottom).
            return ReadChoice(v, {"left", "center", "right"}, c.mAlign, e);
        })
        .Custom("valign", [](Label& c, const nlohmann::json& v, std::string& e) {
            return ReadChoice(v, {"top", "middle", "bottom"}, c.mVAlign, e);
        })
        .Bind("wrap", &Label::mWrap)
        .Bind("richText", &Label::mRichText)
        .Bind("raycastTarget", &Label::mRaycastTarget);
}

std::optional<std::string> Label::DisplayedText() const
{
    return mRichText ? StripRichText(mText) : mText;
}

void Label::Layout(Painter& painter, float pixelsPerUnit, float widthPixels)
{
    FontLibrary& fonts = painter.Fonts();
    // Starts with one empty line, so mLines.back() is valid for the first word.
    mLines.assign(1, Line{});
    // Plain text becomes a single span at the label's size, so one loop serves both cases.
    const auto spans = mRichText ? ParseRichText(mText, mFontSize) : std::vector<TextSpan>{{mText, mFontSize}};
    auto finishLine = [&](Line& line) {
        // Height is still 0 only when the line got no text. In "a\n\nb" the middle line takes its
        // height from the label's own font size, so blank lines keep their space.
        if (line.height == 0) {
            const int px = std::max(1, static_cast<int>(std::lround(mFontSize * pixelsPerUnit)));
            line.height = fonts.LineHeight(px);
            line.ascent = fonts.Ascent(px);
        }
    };
    for (const auto& span : spans) {
        const int px = std::max(1, static_cast<int>(std::lround(span.size * pixelsPerUnit)));
        for (const auto& word : BreakPieces(span.text)) {
            Line* line = &mLines.back();
            if (word == "\n") {
                finishLine(*line);
                mLines.emplace_back();
                continue;
            }
            const int w = fonts.Measure(word, px);
            // Trailing spaces do not count against the width.
            std::string trimmed = word;
            while (!trimmed.empty() && trimmed.back() == ' ')
                trimmed.pop_back();
            const int fit = trimmed.size() == word.size() ? w : fonts.Measure(trimmed, px);
            // The first piece of a line is never wrapped, so a word wider than the box overflows
            // instead of leaving an empty line above it. With 100 pixels available and 60 used, a
            // word of 40 plus a 5 pixel space still fits, as only the 40 counts.
            if (mWrap && !line->pieces.empty() && static_cast<float>(line->width + fit) > widthPixels + 0.5f) {
                finishLine(*line);
                mLines.emplace_back();
                line = &mLines.back();
            }
            // Words of one size join into one piece, so Draw renders one texture for the run
            // instead of one per word.
            if (!line->pieces.empty() && line->pieces.back().pixelSize == px) {
                line->pieces.back().text += word;
                line->pieces.back().width += w;
            } else {
                line->pieces.push_back({word, px, line->width, w});
            }
            // Counts the trailing spaces as well, because the next word starts after them.
            line->width += w;
            line->height = std::max(line->height, fonts.LineHeight(px));
            line->ascent = std::max(line->ascent, fonts.Ascent(px));
        }
    }
    for (auto& line : mLines) {
        finishLine(line);
        // Widths measured piece by piece; remeasure merged pieces so kerning does not drift.
        int x = 0;
        for (auto& piece : line.pieces) {
            // Positions are rebuilt from the new widths, as a change in one piece moves all those
            // after it.
            piece.x = x;
            piece.width = fonts.Measure(piece.text, piece.pixelSize);
            x += piece.width;
        }
        line.width = x;
        // Trailing spaces do not shift centred or right-aligned text.
        if (!line.pieces.empty()) {
            // Only the line's width shrinks; the piece keeps its spaces and its own width.
            auto& last = line.pieces.back();
            std::string t = last.text;
            while (!t.empty() && t.back() == ' ')
                t.pop_back();
            if (t.size() != last.text.size())
                line.width = last.x + fonts.Measure(t, last.pixelSize);
        }
    }
}

void Label::Draw(Painter& painter)
{
    if (mText.empty() || mColor.a == 0 || !painter.Fonts().Available())
        return;
    const Affine2 toWorld = Transform().LocalToWorld();
    const Rect local = Transform().LocalRect();
    const float worldScale = std::hypot(toWorld.a, toWorld.b);
    const float pixelsPerUnit = painter.Scale() * worldScale;
    // Text scaled to nothing stops here, which also protects the division by pixelsPerUnit below.
    if (pixelsPerUnit <= 0.f)
        return;
    const float widthPixels = local.width * pixelsPerUnit;
    // Layout measures every word, so it is skipped while these inputs hold. The scale must match
    // exactly because font pixel sizes come from it; the width may differ by half a pixel, the
    // same slack as in the wrap test.
    if (mLaidText != mText || mLaidSize != mFontSize || mLaidScale != pixelsPerUnit ||
        std::abs(mLaidWidth - widthPixels) > 0.5f || mLaidWrap != mWrap) {
        Layout(painter, pixelsPerUnit, widthPixels);
        mLaidText = mText;
        mLaidSize = mFontSize;
        mLaidScale = pixelsPerUnit;
        mLaidWidth = widthPixels;
        mLaidWrap = mWrap;
    }
    int total = 0;
    for (const auto& line : mLines)
        total += line.height;
    const float unitsPerPixel = 1.f / pixelsPerUnit;
    float y = local.y;
    // A text block 60 pixels high at 2 pixels per unit is 30 units, so in a rect of 100 units the
    // middle setting moves it down by 35. Text taller than the rect gives a negative offset and
    // sticks out equally at both ends.
    if (mVAlign == 1)
        y += (local.height - static_cast<float>(total) * unitsPerPixel) * 0.5f;
    else if (mVAlign == 2)
        y += local.height - static_cast<float>(total) * unitsPerPixel;
    // Pixel-aligned drawing is given a position but no matrix, so it suits only text that is not
    // rotated, skewed or flipped along x. The rest is drawn as a quad through toWorld.
    const bool upright = std::abs(toWorld.b) < 1e-4f && std::abs(toWorld.c) < 1e-4f && toWorld.a > 0.f;
    for (const auto& line : mLines) {
        const float lineWidth = static_cast<float>(line.width) * unitsPerPixel;
        float x = local.x;
        if (mAlign == 1)
            x += (local.width - lineWidth) * 0.5f;
        else if (mAlign == 2)
            x += local.width - lineWidth;
        // A piece in a smaller font is lowered by the difference in ascent: with 30 for the line
        // and 18 for the piece, it starts 12 pixels further down.
        for (const auto& piece : line.pieces) {
            const Texture t = painter.Fonts().Render(piece.text, piece.pixelSize);
            if (!t)
                continue;
            // Baselines line up across sizes.
            const float top = y + static_cast<float>(line.ascent - painter.Fonts().Ascent(piece.pixelSize)) * unitsPerPixel;
            const Vec2 at{x + static_cast<float>(piece.x) * unitsPerPixel, top};
            if (upright)
                painter.DrawPixelAligned(t, toWorld.Apply(at), mColor);
            else
                painter.DrawQuad(t, toWorld,
                                 {at.x, at.y, static_cast<float>(t.width) * unitsPerPixel, static_cast<float>(t.height) * unitsPerPixel},
                                 {0.f, 0.f, 1.f, 1.f}, mColor);
        }
        y += static_cast<float>(line.height) * unitsPerPixel;
    }
    // Stored in local units and without trailing spaces, as Layout left them out of the line's
    // width.
    mLastLineWidth = mLines.empty() ? 0.f : static_cast<float>(mLines.back().width) * unitsPerPixel;
}

} // namespace engine
