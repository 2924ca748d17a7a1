/*
 * Computes easing curves and looks them up by name. ApplyEase clamps its input and picks a
 * formula; the out curves use u = 1 - t to run the matching in curve backwards.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d)
        return n * t * t;
    if (t < 2.f / d) {
        // Each later arc is shifted to its own low point: t = 0.5 becomes about -0.045, giving
        // 0.0156 + 0.75 = 0.766.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The count must match the entries: a spare slot would hold an empty name that parses as Linear.
constexpr std::array<std::pair<std::string_view, Ease>, 14> kNames{{
    {"linear", Ease::Linear},       {"inQuad", Ease::InQuad},       {"outQuad", Ease::OutQuad},
    {"inOutQuad", Ease::InOutQuad}, {"inCubic", Ease::InCubic},     {"outCubic", Ease::OutCubic},
    {"inOutCubic", Ease::InOutCubic}, {"inSine", Ease::InSine},     {"outSine", Ease::OutSine},
    {"inOutSine", Ease::InOutSine}, {"inBack", Ease::InBack},       {"outBack", Ease::OutBack},
    {"outBounce", Ease::OutBounce}, {"outElastic", Ease::OutElastic},
}};

} // namespace

float ApplyEase(Ease ease, float t)
{
    t = std::clamp(t, 0.f, 1.f);
    const float u = 1.f - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - u * u;
    // Both halves give 0.5 at t = 0.5, so the curve has no jump.
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.f - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * u * u * u;
    case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * kPi);
    // Dips below zero first: t = 0.5 gives about -0.088.
    case Ease::InBack: return t * t * ((kBack + 1.f) * t - kBack);
    case Ease::OutBack: return 1.f - u * u * ((kBack + 1.f) * u - kBack);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutElastic:
        // Without this, t = 1 would end near 1.0005 instead of exactly 1.
        if (t <= 0.f || t >= 1.f)
            return t;
        return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
    }
    // Reached just for a value outside the enumerators, which is treated as linear.
    return t;
}

std::optional<Ease> ParseEase(std::string_view name)
{
    for (const auto& [text, ease] : kNames)
        if (text == name)
            return ease;
    return std::nullopt;
}

} // namespace engine
