#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Geometry.h"

namespace engine {

// One live particle, in canvas (world) space. The renderer reads position (centre), size (side
// of the square the sprite is fitted into), rotation (degrees, counter-clockwise on screen) and
// colour (tint with alpha); the rest is the emitter's.
struct Particle {
    Vec2 position;
    float size = 0.f;
    float rotation = 0.f;
    Color color;

    Vec2 velocity;     // units per second
    float spin = 0.f;  // degrees per second
    float age = 0.f;   // seconds since birth
    float lifetime = 1.f;
};

} // namespace engine
