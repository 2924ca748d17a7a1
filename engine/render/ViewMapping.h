#pragma once

#include "engine/scene/Geometry.h"

namespace engine {

// Reference units (the 720 x 1280 canvas) -> output pixels: one uniform scale, centred, with bars
// on the long sides (letterboxing).
struct ViewMapping {
    float scale = 1.f;
    Vec2 offset{};
    Vec2 reference = kReferenceCanvasSize;

    static ViewMapping Fit(Vec2 outputPixels, Vec2 reference = kReferenceCanvasSize);
    Vec2 ToPixels(Vec2 p) const { return {p.x * scale + offset.x, p.y * scale + offset.y}; }
    Vec2 ToReference(Vec2 px) const;
};

} // namespace engine
