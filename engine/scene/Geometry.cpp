#include "engine/scene/Geometry.h"

namespace engine {

Affine2 Affine2::Inverse() const
{
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f)
        return {};
    const float inv = 1.f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2 Affine2::Compose(Vec2 translation, float degrees, Vec2 scale)
{
    // With y pointing down, a counter-clockwise turn on screen maps (1,0) to (cos, -sin).
    const float rad = degrees * 3.14159265358979f / 180.f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    return {cs * scale.x, -sn * scale.x, sn * scale.y, cs * scale.y, translation.x, translation.y};
}

} // namespace engine
