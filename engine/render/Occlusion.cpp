/*
 * Walks a frame's commands from last to first with a short list of opaque rectangles, marking as
 * hidden each command that has empty bounds or lies whole inside a single one of them.
 */
#include "engine/render/Occlusion.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::size_t kOccluders = 8; // the largest opaque rectangles kept while walking back

} // namespace

void HideCovered(DrawList& list)
{
    std::vector<PixelRect> occluders;
    auto& commands = list.Commands();
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        DrawCommand& c = *it;
        c.hidden = c.bounds.Empty() ||
                   std::any_of(occluders.begin(), occluders.end(), [&](const PixelRect& o) { return o.Contains(c.bounds); });
        if (c.hidden || !c.opaque)
            continue;
        KeepLargest(occluders, {c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h}, kOccluders);
    }
}

void KeepLargest(std::vector<PixelRect>& rects, const PixelRect& r, std::size_t count)
{
    if (rects.size() < count) {
        rects.push_back(r);
        return;
    }
    auto smallest = std::min_element(rects.begin(), rects.end(),
                                     [](const PixelRect& a, const PixelRect& b) { return a.Area() < b.Area(); });
    // On equal areas the rectangle already held stays. With a `count` of 0 the list is empty here
    // and nothing is stored.
    if (smallest != rects.end() && smallest->Area() < r.Area())
        *smallest = r;
}

} // namespace engine
