#pragma once

#include "engine/render/DrawList.h"

#include <vector>

namespace engine {

// Marks every command hidden whose pixels a later opaque command covers whole (a background
// colour under an opaque picture): drawing it would change no pixel of the frame.
void HideCovered(DrawList& list);

// Adds `r` to `rects`, which keep at most `count` of the largest rectangles given to them.
void KeepLargest(std::vector<PixelRect>& rects, const PixelRect& r, std::size_t count);

} // namespace engine
