#pragma once

#include "engine/scene/Geometry.h"

#include <cstdint>

namespace engine {

// Where an object's commands (its own and its subtree's, one run in drawing order) stood in the
// frame it was last drawn into, and what they were drawn under: the draw pass keeps it so that a
// subtree nothing has touched since can be copied from the last frame instead of drawn again.
struct DrawnRange {
    // Counted from the parent's first command and vertex (for a root: from the frame's start).
    std::uint32_t command = 0;
    std::uint32_t commands = 0;
    std::uint32_t vertex = 0;
    std::uint32_t vertices = 0;
    // The parent's last drawing (for a root: the last frame) holds this run; false when the
    // object was not drawn then.
    bool valid = false;
    std::uint64_t generation = 0; // the change generation it was recorded in
    std::uint64_t frame = 0;      // a root: the serial of the frame it was drawn into
    std::uint64_t epoch = 0;
    // What it was drawn under: its own map and rect (which carry every ancestor's), the clip and
    // the group opacity around it.
    Affine2 world{};
    Rect local{};
    Rect clip{};
    float opacity = 0.f;
};

} // namespace engine
