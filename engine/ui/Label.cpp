/*
 * Turns a label's text into measured lines of pieces and paints them. Measure is the entry point
 * to layout: it compares the current inputs with those of the last layout and, when they differ,
 * runs LayoutFitted, which calls Layout at one or more scales and may end by cutting the text. The
 * result stays in mLines, in whole pixels, while the sizes offered to callers are converted back
 * to reference units. Draw calls Measure itself, then applies alignment and colour to the stored
 * lines, so neither needs a new layout.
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
#include <string_view>

namespace engine {

namespace {

// Splits text into pieces that may start a new line: words with their trailing spaces, single
// CJK characters, and "\n" on its own.
std::vector<std::string> BreakPieces(const std::string& text)
{
    std::vector<std::string> out;
    std::string current;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the UTF-8 character, for example 0xE4 means 3 bytes. A
        // stray byte counts as 1, so the loop advances even on malformed text, and substr stops at
        // the end of a cut-off character.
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
            // A word ends only when something other than a space follows its spaces, so "a  b"
            // gives "a  " and "b", and a new line does not start with the gap.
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
            // Draw compares the stored number with this order: 1 centres, 2 aligns right, and the
            // rest starts at the left. The vertical list works the same way.
            return ReadChoice(v, {"left", "center", "right"}, c.mAlign, e);
        })
        .Custom("valign", [](Label& c, const nlohmann::json& v, std::string& e) {
            return ReadChoice(v, {"top", "middle", "bottom"}, c.mVAlign, e);
        })
        .Bind("wrap", &Label::mWrap)
        .Bind("richText", &Label::mRichText)
        .Bind("raycastTarget", &Label::mRaycastTarget)
        .Custom("fit", [](Label& c, const nlohmann::json& v, std::string& e) {
            return ReadChoice(v, {"none", "shrink"}, c.mFit, e);
        })
        .Bind("minFontSize", &Label::mMinFontSize);
}

std::optional<std::string> Label::DisplayedText() const
{
    return mRichText ? StripRichText(mText) : mText;
}

void Label::Layout(FontLibrary& fonts, float pixelsPerUnit, float widthPixels, float sizeScale)
{
    // Starts over with one empty line, so mLines.back() is valid below even if the text yields no
    // pieces.
    mLines.assign(1, Line{});
    auto spans = mRichText ? ParseRichText(mText, mFontSize) : std::vector<TextSpan>{{mText, mFontSize}};
    // Each span is scaled by the same factor, so sizes set by tags keep their proportions while
    // the text shrinks.
    for (auto& span : spans)
        span.size *= sizeScale;
    // A line without pieces, as between two "\n", has no height of its own; it takes that of the
    // label's base font size so the blank line still occupies space.
    auto finishLine = [&](Line& line) {
        if (line.height == 0) {
            const int px = std::max(1, static_cast<int>(std::lround(mFontSize * sizeScale * pixelsPerUnit)));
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
            // The first piece is accepted whatever its width, so an overlong word overflows its
            // line and does not leave an empty one above it. The half pixel absorbs rounding in
            // the width.
            if (mWrap && !line->pieces.empty() && static_cast<float>(line->width + fit) > widthPixels + 0.5f) {
                finishLine(*line);
                mLines.emplace_back();
                // emplace_back may move the lines in memory, so the pointer has to be taken again.
                line = &mLines.back();
            }
            // Neighbours of equal pixel size merge into one piece, to be measured and rendered as
            // a single string.
            if (!line->pieces.empty() && line->pieces.back().pixelSize == px) {
                line->pieces.back().text += word;
                line->pieces.back().width += w;
            } else {
                line->pieces.push_back({word, px, line->width, w});
            }
            line->width += w;
            // With mixed sizes the tallest piece sets the line height and the largest ascent sets
            // the baseline that Draw aligns to.
            line->height = std::max(line->height, fonts.LineHeight(px));
            line->ascent = std::max(line->ascent, fonts.Ascent(px));
        }
    }
    for (auto& line : mLines) {
        finishLine(line);
        // Widths measured piece by piece; remeasure merged pieces so kerning does not drift.
        int x = 0;
        for (auto& piece : line.pieces) {
            piece.x = x;
            piece.width = fonts.Measure(piece.text, piece.pixelSize);
            x += piece.width;
        }
        line.width = x;
        // Trailing spaces do not shift centred or right-aligned text.
        if (!line.pieces.empty()) {
            auto& last = line.pieces.back();
            std::string t = last.text;
            while (!t.empty() && t.back() == ' ')
                t.pop_back();
            if (t.size() != last.text.size())
                line.width = last.x + fonts.Measure(t, last.pixelSize);
        }
    }
}

bool Label::Overflows(float widthPixels, float heightPixels) const
{
    // Reads the lines left by the latest Layout call, so it must be asked with the same width. A
    // height of zero or less puts no limit on the text.
    int total = 0;
    for (const auto& line : mLines) {
        if (static_cast<float>(line.width) > widthPixels + 0.5f)
            return true;
        total += line.height;
    }
    // One line never overflows the height: rects are often drawn as tall as the font.
    return mLines.size() > 1 && heightPixels > 0.f && static_cast<float>(total) > heightPixels + 0.5f;
}

void Label::LayoutFitted(FontLibrary& fonts, float pixelsPerUnit, float widthPixels, float heightPixels)
{
    mTruncated = false;
    Layout(fonts, pixelsPerUnit, widthPixels, 1.f);
    mFittedSize = mFontSize;
    if (GetFit() != Fit::Shrink || !Overflows(widthPixels, heightPixels))
        return;
    // The minimum is capped at the font size, so fitting cannot enlarge text. At size 32 with no
    // minimum set, the smallest size is 19.2 and the scale 0.6.
    const float smallest = mMinFontSize > 0.f ? std::min(mMinFontSize, mFontSize) : mFontSize * 0.6f;
    const float minScale = mFontSize > 0.f ? smallest / mFontSize : 1.f;
    // Halve the interval a few times: the largest scale that fits, to within about 2 %.
    float low = minScale;
    float high = 1.f;
    // The smallest scale is tried first: if even that overflows, there is nothing to search for,
    // and its lines are the ones to be cut.
    Layout(fonts, pixelsPerUnit, widthPixels, low);
    if (Overflows(widthPixels, heightPixels)) {
        mFittedSize = smallest;
        CutWithEllipsis(fonts, widthPixels, heightPixels);
        return;
    }
    // Throughout the search low is known to fit and high to overflow. From 0.6 to 1 the gap of 0.4
    // falls to 0.0125 after five halvings.
    for (int i = 0; i < 6 && high - low > 0.02f; ++i) {
        const float mid = (low + high) * 0.5f;
        Layout(fonts, pixelsPerUnit, widthPixels, mid);
        if (Overflows(widthPixels, heightPixels))
            high = mid;
        else
            low = mid;
    }
    // The last scale tried may have been one that overflowed, so the lines are rebuilt at the one
    // known to fit.
    Layout(fonts, pixelsPerUnit, widthPixels, low);
    mFittedSize = mFontSize * low;
}

void Label::CutWithEllipsis(FontLibrary& fonts, float widthPixels, float heightPixels)
{
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6"; // U+2026
    // Keep the lines that fit the height (at least one), then shorten the last one.
    if (mLines.size() > 1 && heightPixels > 0.f) {
        std::size_t keep = 0;
        int total = 0;
        while (keep < mLines.size() && static_cast<float>(total + mLines[keep].height) <= heightPixels + 0.5f)
            total += mLines[keep++].height;
        mLines.resize(std::max<std::size_t>(keep, 1));
    }
    Line& line = mLines.back();
    if (line.pieces.empty())
        return;
    // Taken before any piece is dropped, so the ellipsis keeps the size of the text that
    // originally ended this line.
    const int dotsPx = line.pieces.back().pixelSize;
    const int dots = fonts.Measure(kEllipsis, dotsPx);
    auto lineWidth = [&] {
        int w = 0;
        for (const auto& piece : line.pieces)
            w += piece.width;
        return w;
    };
    // If even the ellipsis is too wide, the loop still ends once the pieces run out, and the
    // ellipsis stands alone.
    while (!line.pieces.empty() && static_cast<float>(lineWidth() + dots) > widthPixels + 0.5f) {
        Piece& last = line.pieces.back();
        // Drop one UTF-8 character from the end.
        std::size_t cut = last.text.size();
        // Continuation bytes have the form 10xxxxxx; stepping over them leaves cut just after the
        // lead byte, which the resize removes as well. For "é" (C3 A9) cut goes from 2 to 1 and
        // both bytes go.
        while (cut > 0 && (static_cast<unsigned char>(last.text[cut - 1]) & 0xC0) == 0x80)
            --cut;
        last.text.resize(cut > 0 ? cut - 1 : 0);
        while (!last.text.empty() && last.text.back() == ' ')
            last.text.pop_back();
        if (last.text.empty())
            line.pieces.pop_back();
        else
            last.width = fonts.Measure(last.text, last.pixelSize);
    }
    // The ellipsis can join the last piece only at the same pixel size; otherwise it becomes a
    // piece of its own, whose x is set in the pass below.
    if (line.pieces.empty() || line.pieces.back().pixelSize != dotsPx)
        line.pieces.push_back({std::string(kEllipsis), dotsPx, 0, dots});
    else {
        line.pieces.back().text += kEllipsis;
        line.pieces.back().width = fonts.Measure(line.pieces.back().text, dotsPx);
    }
    int x = 0;
    for (auto& piece : line.pieces) {
        piece.x = x;
        x += piece.width;
    }
    line.width = x;
    mTruncated = true;
}

void Label::Measure(FontLibrary& fonts, float pixelsPerCanvasUnit)
{
    if (mText.empty() || !fonts.Available()) {
        mTextSize = {};
        mLastLineWidth = 0.f;
        mLines.clear();
        // Forgetting the laid text forces a new layout as soon as there is text and a usable font
        // again.
        mLaidText.clear();
        return;
    }
    const Affine2 toWorld = Transform().LocalToWorld();
    const Rect local = Transform().LocalRect();
    const float pixelsPerUnit = pixelsPerCanvasUnit * std::hypot(toWorld.a, toWorld.b);
    // At zero scale nothing can be laid out, and the divisions below would fail; the previous
    // results are kept.
    if (pixelsPerUnit <= 0.f)
        return;
    const float widthPixels = mLayoutWidth.value_or(local.width) * pixelsPerUnit;
    const float heightPixels = local.height * pixelsPerUnit;
    // Widths within half a pixel count as unchanged, which avoids new layouts over rounding noise.
    // Height matters only when fitting is on, since plain wrapping ignores it.
    if (mLaidText != mText || mLaidSize != mFontSize || mLaidScale != pixelsPerUnit ||
        std::abs(mLaidWidth - widthPixels) > 0.5f || mLaidWrap != mWrap || mLaidFit != mFit ||
        mLaidMin != mMinFontSize || (mFit != 0 && std::abs(mLaidHeight - heightPixels) > 0.5f)) {
        LayoutFitted(fonts, pixelsPerUnit, widthPixels, heightPixels);
        mLaidText = mText;
        mLaidSize = mFontSize;
        mLaidScale = pixelsPerUnit;
        mLaidWidth = widthPixels;
        mLaidWrap = mWrap;
        mLaidHeight = heightPixels;
        mLaidFit = mFit;
        mLaidMin = mMinFontSize;
    }
    int total = 0;
    int widest = 0;
    for (const auto& line : mLines) {
        total += line.height;
        widest = std::max(widest, line.width);
    }
    mTextSize = {static_cast<float>(widest) / pixelsPerUnit, static_cast<float>(total) / pixelsPerUnit};
    mLastLineWidth = mLines.empty() ? 0.f : static_cast<float>(mLines.back().width) / pixelsPerUnit;
}

void Label::Draw(Painter& painter)
{
    // Must come before the check on mLines, which may be empty or stale until Measure has run.
    Measure(painter.Fonts(), painter.Scale());
    if (mText.empty() || mLines.empty() || !painter.Fonts().Available())
        return;
    const Color colour = mLook ? mLook->Apply(mColor) : mColor;
    if (colour.a == 0)
        return;
    const Affine2 toWorld = Transform().LocalToWorld();
    const Rect local = Transform().LocalRect();
    const float pixelsPerUnit = painter.Scale() * std::hypot(toWorld.a, toWorld.b);
    if (pixelsPerUnit <= 0.f)
        return;
    int total = 0;
    for (const auto& line : mLines)
        total += line.height;
    const float unitsPerPixel = 1.f / pixelsPerUnit;
    float y = local.y;
    // A block taller than the rect makes the offset negative: 60 units centred in 40 start 10
    // above the top and spill equally at both ends.
    if (mVAlign == 1)
        y += (local.height - static_cast<float>(total) * unitsPerPixel) * 0.5f;
    else if (mVAlign == 2)
        y += local.height - static_cast<float>(total) * unitsPerPixel;
    // Only text without rotation, skew or horizontal mirroring takes the pixel-aligned path; other
    // labels are drawn as quads that follow the transform.
    const bool upright = std::abs(toWorld.b) < 1e-4f && std::abs(toWorld.c) < 1e-4f && toWorld.a > 0.f;
    for (const auto& line : mLines) {
        const float lineWidth = static_cast<float>(line.width) * unitsPerPixel;
        float x = local.x;
        if (mAlign == 1)
            x += (local.width - lineWidth) * 0.5f;
        else if (mAlign == 2)
            x += local.width - lineWidth;
        for (const auto& piece : line.pieces) {
            const Texture t = painter.Fonts().Render(piece.text, piece.pixelSize);
            if (!t)
                continue;
            // Baselines line up across sizes.
            const float top = y + static_cast<float>(line.ascent - painter.Fonts().Ascent(piece.pixelSize)) * unitsPerPixel;
            const Vec2 at{x + static_cast<float>(piece.x) * unitsPerPixel, top};
            if (upright)
                painter.DrawPixelAligned(t, toWorld.Apply(at), colour);
            else
                painter.DrawQuad(t, toWorld,
                                 {at.x, at.y, static_cast<float>(t.width) * unitsPerPixel, static_cast<float>(t.height) * unitsPerPixel},
                                 {0.f, 0.f, 1.f, 1.f}, colour);
        }
        y += static_cast<float>(line.height) * unitsPerPixel;
    }
}

} // namespace engine
