/*
 * Parses size markup in one left-to-right scan over a stack of sizes: an opening tag pushes, a
 * closing tag pops, and other characters gather in a buffer that is flushed whenever the size is
 * about to change. StripRichText runs the same scan, so both agree on what counts as a tag.
 */
#include "engine/render/RichText.h"

#include <charconv>

namespace engine {

namespace {

// A size opening tag at `pos` ("<size=24>"); its length and size, or 0.
std::size_t OpenTag(std::string_view text, std::size_t pos, float& size)
{
    constexpr std::string_view kOpen = "<size=";
    if (text.substr(pos, kOpen.size()) != kOpen)
        return 0;
    const std::size_t close = text.find('>', pos + kOpen.size());
    if (close == std::string_view::npos)
        return 0;
    const std::string_view number = text.substr(pos + kOpen.size(), close - pos - kOpen.size());
    float value = 0.f;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the tag: "24px", an empty value, zero and negative sizes all leave the
    // tag as literal text.
    if (ec != std::errc() || end != number.data() + number.size() || value <= 0.f)
        return 0;
    size = value;
    return close + 1 - pos;
}

constexpr std::string_view kClose = "</size>";

} // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, float baseSize)
{
    std::vector<TextSpan> spans;
    // The base size stays at the bottom: a closing tag pops only when more than one size is
    // stacked, so a stray one is kept as text.
    std::vector<float> sizes{baseSize};
    std::string current;
    auto flush = [&] {
        if (current.empty())
            return;
        // Neighbours of equal size merge: "a<size=24></size>b" gives the single span "ab".
        if (!spans.empty() && spans.back().size == sizes.back())
            spans.back().text += current;
        else
            spans.push_back({current, sizes.back()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        float size = 0.f;
        if (const std::size_t n = OpenTag(text, i, size); n > 0) {
            flush();
            sizes.push_back(size);
            i += n;
        } else if (sizes.size() > 1 && text.substr(i, kClose.size()) == kClose) {
            flush();
            sizes.pop_back();
            i += kClose.size();
        } else {
            current += text[i++];
        }
    }
    flush();
    return spans;
}

std::string StripRichText(std::string_view text)
{
    std::string out;
    for (const auto& span : ParseRichText(text, 1.f))
        out += span.text;
    return out;
}

} // namespace engine
