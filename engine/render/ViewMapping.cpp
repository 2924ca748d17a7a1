/*
 * Fits a reference canvas into the output at the smaller axis scale, centres it, and maps pixels
 * back; an empty size leaves the default scale and offset.
 */
#include "engine/render/ViewMapping.h"

#include <algorithm>

namespace engine {

ViewMapping ViewMapping::Fit(Vec2 outputPixels, Vec2 reference)
{
    ViewMapping m;
    m.reference = reference;
    if (reference.x <= 0.f || reference.y <= 0.f || outputPixels.x <= 0.f || outputPixels.y <= 0.f)
        return m;
    // 720 x 1280 in 1080 x 2400: min(1.5, 1.875) = 1.5, offset (0, 240).
    m.scale = std::min(outputPixels.x / reference.x, outputPixels.y / reference.y);
    m.offset = {(outputPixels.x - reference.x * m.scale) * 0.5f, (outputPixels.y - reference.y * m.scale) * 0.5f};
    return m;
}

Vec2 ViewMapping::ToReference(Vec2 px) const
{
    if (scale <= 0.f)
        return px;
    return {(px.x - offset.x) / scale, (px.y - offset.y) / scale};
}

} // namespace engine
