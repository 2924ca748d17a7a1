#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Clipper.h"

namespace engine {

// Clips the object's children to its rect (type "Mask", no properties).
class Mask final : public Component, public Clipper {};

} // namespace engine
