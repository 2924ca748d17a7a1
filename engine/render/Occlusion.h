#pragma once

#include "engine/render/DrawList.h"

namespace engine {

// Marks every command hidden whose pixels a later opaque command covers whole (a background
// colour under an opaque picture): drawing it would change no pixel of the frame.
void HideCovered(DrawList& list);

} // namespace engine
