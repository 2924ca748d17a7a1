#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves: each maps t in 0..1 to progress, 0 at 0 and 1 at 1 (back and elastic overshoot
// in between). Tweens default to OutQuad.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
    OutElastic,
};

float ApplyEase(Ease ease, float t);
// "linear", "inQuad", "outQuad", "inOutQuad", ... (the names above, first letter small).
std::optional<Ease> ParseEase(std::string_view name);

} // namespace engine
