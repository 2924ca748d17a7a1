/*
 * Integer rectangle arithmetic in which touching or crossed edges mean empty, whatever the
 * coordinates.
 */
#pragma once

#include <algorithm>

namespace engine {

// A rectangle of whole pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    // The cast widens the product: 65536 x 65536 would not fit an int.
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Contains(const PixelRect& r) const { return r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1; }
    bool Intersects(const PixelRect& r) const { return r.x0 < x1 && x0 < r.x1 && r.y0 < y1 && y0 < r.y1; }
    PixelRect Union(const PixelRect& r) const
    {
        if (Empty())
            return r;
        if (r.Empty())
            return *this;
        return {std::min(x0, r.x0), std::min(y0, r.y0), std::max(x1, r.x1), std::max(y1, r.y1)};
    }
    // Rectangles apart give crossed edges, not zeros: x spans [0, 10) and [20, 30) give x0 = 20,
    // x1 = 10, which Empty() reports.
    PixelRect Intersection(const PixelRect& r) const
    {
        return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
    }
    bool operator==(const PixelRect&) const = default;
};

} // namespace engine
