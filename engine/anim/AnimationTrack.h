#pragma once

#include "engine/tween/Ease.h"

#include <array>
#include <vector>

namespace engine {

// What a track of a clip drives. Position is the anchored position; Colour is RGBA in 0..1.
enum class AnimatedProperty { Position, Scale, Rotation, Alpha, Colour };

// Up to four numbers (x, y for vectors; r, g, b, a for colours; the first for scalars).
using AnimatedValue = std::array<float, 4>;

struct Keyframe {
    float time = 0.f;            // seconds from the clip's start
    AnimatedValue value{};
    Ease ease = Ease::Linear;    // the curve from the previous key to this one
};

// Keys of one property, sorted by time. Before the first key it holds the first value, after
// the last the last one.
struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;

    AnimatedValue Sample(float time) const;
};

} // namespace engine
