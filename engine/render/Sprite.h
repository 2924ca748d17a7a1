#pragma once

#include "engine/scene/Geometry.h"

#include <string>

namespace engine {

// A picture to put on an Image: the sprite key it is drawn by, the part of the picture it covers
// (pixels, origin top left) and its pivot (0..1 of that rectangle).
struct Sprite {
    std::string key;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
};

} // namespace engine
