#pragma once

#include <array>
#include <cmath>

namespace engine {

// Layout space: reference units of a 720 x 1280 portrait canvas, origin top left, y down.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; } // per axis
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

constexpr Vec2 kReferenceCanvasSize{720.f, 1280.f};

// Axis-aligned rectangle: top-left corner and size.
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

// 2-D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other).Apply(p) == this->Apply(other.Apply(p))
    constexpr Affine2 operator*(const Affine2& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Identity when the map cannot be inverted (a zero scale).
    Affine2 Inverse() const;
    // Translation, then z rotation (degrees, counter-clockwise as seen on screen), then scale.
    static Affine2 Compose(Vec2 translation, float degrees, Vec2 scale);
    friend constexpr bool operator==(const Affine2& a, const Affine2& b) = default;
};

} // namespace engine
