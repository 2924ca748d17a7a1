#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text at one size; size in reference units.
struct TextSpan {
    std::string text;
    float size = 0.f;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Splits `<size=N>...</size>` markup (nestable) into spans; text outside tags gets `baseSize`.
// Anything that is not a well-formed size tag stays as literal text.
std::vector<TextSpan> ParseRichText(std::string_view text, float baseSize);

// The text with the size tags removed: what the player reads.
std::string StripRichText(std::string_view text);

} // namespace engine
