#pragma once

#include "engine/render/DrawList.h"

#include <optional>
#include <vector>

namespace engine {

// Where two frames can differ: the bounds of the visible commands of each that have no partner
// in the other, matched in drawing order, less what an opaque command after them that both frames
// share covers. A pixel outside them is drawn by the same commands in the same order in both
// frames from a command on that covers it onwards, so it is the same. `alsoOpaque[i]`: command i
// of `after` covers its bounds whole too, as it is drawn here (a picture of opaque texels). None
// when the frames differ in too many places to be worth comparing (draw the whole frame then).
std::optional<std::vector<PixelRect>> ChangedAreas(const DrawList& before, const DrawList& after,
                                                   const std::vector<bool>& alsoOpaque = {});

// Joins overlapping rectangles, then the closest ones until at most `maxCount` are left.
std::vector<PixelRect> MergeAreas(std::vector<PixelRect> areas, std::size_t maxCount);

} // namespace engine
